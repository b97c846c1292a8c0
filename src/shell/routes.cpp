#include "shell/routes.h"

#include "shell/beta_tools.h"
#include "shell/home.h"
#include "shell/lock.h"
#include "tools/applovin/handlers.h"
#include "tools/velk/handlers.h"

// Every route, in registration order. A tool's rows sit in their place below.
Router buildMux(Services& services) {
  Router mux(services);
  mux.handle("GET /", HomePage);
  mux.handle("GET /velk", VelkPage);
  mux.handle("GET /applovin", ApplovinPage);
  // GET /base64                       Base64Page
  // GET /mraid                        MraidPage
  // GET /mintegral                    MintegralPage
  // GET /mobile                       MobilePage
  // GET /playworks                    PlayworksPage
  // GET /changelog                    ChangelogPage
  // GET /assets/qrcode.min.js         MobileQrScript
  // POST /api/clipboard               ClipboardEndpoint
  // POST /api/open                    OpenEndpoint
  mux.handle("POST /api/focus", FocusEndpoint);
  mux.handle("POST /api/betaTools", BetaToolsEndpoint);
  // POST /api/drop/resolve            DropResolveEndpoint
  mux.handle("POST /api/velk/pick", VelkPick);
  mux.handle("POST /api/velk/pickFolder", VelkPickFolder);
  mux.handle("POST /api/velk/upload", VelkUpload);
  mux.handle("POST /api/applovin/pick", ApplovinPick);
  mux.handle("POST /api/applovin/pickFolder", ApplovinPickFolder);
  mux.handle("POST /api/applovin/upload", ApplovinUpload);
  mux.handle("POST /api/applovin/saveQr", ApplovinSaveQR);
  mux.handle("POST /api/applovin/saveAllQrs", ApplovinSaveAllQRs);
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
  // POST /api/mobile/pick             MobilePick
  // POST /api/mobile/pickFolder       MobilePickFolder
  // POST /api/mobile/start            MobileStart
  // POST /api/mobile/stop             MobileStop
  // POST /api/playworks/pickSource    PlayworksPickSource
  // POST /api/playworks/pickOutput    PlayworksPickOutput
  // POST /api/playworks/convert       PlayworksConvert
  return mux;
}
