/*
 * Both handlers decode one text field from the JSON body and pass it to the desktop service,
 * replying with an "ok" flag.
 */
#include "shell/desktop_endpoints.h"

#include "shell/json.h"

void ClipboardEndpoint(const httplib::Request& req, httplib::Response& res, Services& services) {
  std::string text;
  auto decoded = decodeRequest(req.body, [&](JsonFields& f) { text = f.text("text"); });
  if (!decoded) {
    writeJSON(res, jsonMap({{"ok", false}, {"error", decoded.error()}}));
    return;
  }
  // The clipboard helper's failure text is returned to the page as given.
  if (auto copied = services.desktop.CopyToClipboard(text); !copied) {
    writeJSON(res, jsonMap({{"ok", false}, {"error", copied.error()}}));
    return;
  }
  writeJSON(res, jsonMap({{"ok", true}}));
}

void OpenEndpoint(const httplib::Request& req, httplib::Response& res, Services& services) {
  std::string url;
  auto decoded = decodeRequest(req.body, [&](JsonFields& f) { url = f.text("url"); });
  if (!decoded) {
    writeJSON(res, jsonMap({{"ok", false}, {"error", decoded.error()}}));
    return;
  }
  // Nothing returned here is checked, so once decoding succeeds the reply is ok.
  services.desktop.OpenInBrowser(url);
  writeJSON(res, jsonMap({{"ok", true}}));
}
