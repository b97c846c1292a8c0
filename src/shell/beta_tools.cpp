/*
 * Stores the beta switch by loading the config, changing only that flag and saving it, answering
 * either ok or the decoder's or the save's error text.
 */
#include "shell/beta_tools.h"

#include "shell/json.h"
#include "shell/settings.h"

void BetaToolsEndpoint(const httplib::Request& req, httplib::Response& res, Services& services) {
  bool enabled = false;
  auto decoded = decodeRequest(req.body, [&](JsonFields& f) { enabled = f.flag("enabled"); });
  if (!decoded) {
    writeJSON(res, jsonMap({{"ok", false}, {"error", decoded.error()}}));
    return;
  }
  AppConfig config = services.settings.LoadConfig();
  config.BetaToolsEnabled = enabled;
  if (auto saved = services.settings.SaveConfig(config); !saved) {
    writeJSON(res, jsonMap({{"ok", false}, {"error", saved.error()}}));
    return;
  }
  writeJSON(res, jsonMap({{"ok", true}}));
}
