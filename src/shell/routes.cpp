#include "shell/routes.h"

#include "shell/beta_tools.h"
#include "shell/desktop_endpoints.h"
#include "shell/drop.h"
#include "shell/home.h"
#include "shell/lock.h"
#include "tools/changelog/handlers.h"
#include "tools/mobile/handlers.h"
#include "tools/playworks/handlers.h"

// Every route, in registration order. A tool's rows sit in their place below.
Router buildMux(Services& services) {
  Router mux(services);
  mux.handle("GET /", HomePage);
  // GET /velk                         VelkPage
  // GET /applovin                     ApplovinPage
  // GET /base64                       Base64Page
  // GET /mraid                        MraidPage
  // GET /mintegral                    MintegralPage
  mux.handle("GET /mobile", MobilePage);
  mux.handle("GET /playworks", PlayworksPage);
  mux.handle("GET /changelog", ChangelogPage);
  mux.handle("GET /assets/qrcode.min.js", MobileQrScript);
  mux.handle("POST /api/clipboard", ClipboardEndpoint);
  mux.handle("POST /api/open", OpenEndpoint);
  mux.handle("POST /api/focus", FocusEndpoint);
  mux.handle("POST /api/betaTools", BetaToolsEndpoint);
  mux.handle("POST /api/drop/resolve", DropResolveEndpoint);
  // POST /api/velk/pick               VelkPick
  // POST /api/velk/pickFolder         VelkPickFolder
  // POST /api/velk/upload             VelkUpload
  // POST /api/applovin/pick           ApplovinPick
  // POST /api/applovin/pickFolder     ApplovinPickFolder
  // POST /api/applovin/upload         ApplovinUpload
  // POST /api/applovin/saveQr         ApplovinSaveQR
  // POST /api/applovin/saveAllQrs     ApplovinSaveAllQRs
  // POST /api/base64/pickFolder       Base64PickFolder
  // POST /api/base64/pickFiles        Base64PickFiles
  // POST /api/base64/scan             Base64Scan
  // POST /api/mraid/pickFolder        MraidPickFolder
  // POST /api/mraid/pickFiles         MraidPickFiles
  // POST /api/mraid/scan              MraidScan
  // POST /api/mintegral/pick          MintegralPick
  // POST /api/mintegral/load          MintegralLoad
  // GET /mintegral/runtime            MintegralRuntimePage
  // GET /mintegral/ad                 MintegralAd
  // GET /mintegral/monitor.js         MintegralMonitor
  // GET /mintegral/preview-util.js    MintegralPreviewUtil
  mux.handle("POST /api/mobile/pick", MobilePick);
  mux.handle("POST /api/mobile/pickFolder", MobilePickFolder);
  mux.handle("POST /api/mobile/start", MobileStart);
  mux.handle("POST /api/mobile/stop", MobileStop);
  mux.handle("POST /api/playworks/pickSource", PlayworksPickSource);
  mux.handle("POST /api/playworks/pickOutput", PlayworksPickOutput);
  mux.handle("POST /api/playworks/convert", PlayworksConvert);
  return mux;
}
