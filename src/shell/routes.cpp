/*
 * Builds the one route table the server dispatches through. It registers the home page as the GET
 * / catch-all, then each tool's page, the shared desktop endpoints under /api, and each tool's API
 * and asset routes.
 */
#include "shell/routes.h"

#include "shell/beta_tools.h"
#include "shell/desktop_endpoints.h"
#include "shell/drop.h"
#include "shell/home.h"
#include "shell/lock.h"
#include "tools/applovin/handlers.h"
#include "tools/base64/handlers.h"
#include "tools/changelog/handlers.h"
#include "tools/mintegral/handlers.h"
#include "tools/mobile/handlers.h"
#include "tools/mraid/handlers.h"
#include "tools/playworks/handlers.h"
#include "tools/velk/handlers.h"

// Every route, in registration order. A tool's rows sit in their place below.
Router buildMux(Services& services) {
  Router mux(services);
  // Registered as GET /, this also answers every GET or HEAD no other route takes, and makes a
  // non-GET to an unknown path answer 405 rather than 404.
  mux.handle("GET /", HomePage);
  mux.handle("GET /velk", VelkPage);
  mux.handle("GET /applovin", ApplovinPage);
  mux.handle("GET /base64", Base64Page);
  mux.handle("GET /mraid", MraidPage);
  mux.handle("GET /mintegral", MintegralPage);
  mux.handle("GET /mobile", MobilePage);
  mux.handle("GET /playworks", PlayworksPage);
  mux.handle("GET /changelog", ChangelogPage);
  mux.handle("GET /assets/qrcode.min.js", MobileQrScript);
  mux.handle("POST /api/clipboard", ClipboardEndpoint);
  mux.handle("POST /api/open", OpenEndpoint);
  mux.handle("POST /api/focus", FocusEndpoint);
  mux.handle("POST /api/betaTools", BetaToolsEndpoint);
  mux.handle("POST /api/drop/resolve", DropResolveEndpoint);
  // Each tool's API sits under /api/<tool>/; paths match exactly, so a misspelt POST path answers
  // 405 instead of reaching a handler.
  mux.handle("POST /api/velk/pick", VelkPick);
  mux.handle("POST /api/velk/pickFolder", VelkPickFolder);
  mux.handle("POST /api/velk/upload", VelkUpload);
  mux.handle("POST /api/applovin/pick", ApplovinPick);
  mux.handle("POST /api/applovin/pickFolder", ApplovinPickFolder);
  mux.handle("POST /api/applovin/upload", ApplovinUpload);
  mux.handle("POST /api/applovin/saveQr", ApplovinSaveQR);
  mux.handle("POST /api/applovin/saveAllQrs", ApplovinSaveAllQRs);
  mux.handle("POST /api/base64/pickFolder", Base64PickFolder);
  mux.handle("POST /api/base64/pickFiles", Base64PickFiles);
  mux.handle("POST /api/base64/scan", Base64Scan);
  mux.handle("POST /api/mraid/pickFolder", MraidPickFolder);
  mux.handle("POST /api/mraid/pickFiles", MraidPickFiles);
  mux.handle("POST /api/mraid/scan", MraidScan);
  mux.handle("POST /api/mintegral/pick", MintegralPick);
  mux.handle("POST /api/mintegral/load", MintegralLoad);
  // Mintegral's runtime page, ad and scripts are GET routes, so they answer HEAD as well; each
  // needs its exact path because no prefix matching is done.
  mux.handle("GET /mintegral/runtime", MintegralRuntimePage);
  mux.handle("GET /mintegral/ad", MintegralAd);
  mux.handle("GET /mintegral/monitor.js", MintegralMonitor);
  mux.handle("GET /mintegral/preview-util.js", MintegralPreviewUtil);
  mux.handle("POST /api/mobile/pick", MobilePick);
  mux.handle("POST /api/mobile/pickFolder", MobilePickFolder);
  mux.handle("POST /api/mobile/start", MobileStart);
  mux.handle("POST /api/mobile/stop", MobileStop);
  mux.handle("POST /api/playworks/pickSource", PlayworksPickSource);
  mux.handle("POST /api/playworks/pickOutput", PlayworksPickOutput);
  mux.handle("POST /api/playworks/convert", PlayworksConvert);
  // The Router is returned by value and holds the Services reference given here, so services must
  // outlive it.
  return mux;
}
