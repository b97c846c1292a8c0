/*
 * Serves the Mintegral Checker's HTTP endpoints: the tool page, the ZIP picker, the load call, and
 * the runtime preview with its ad and two scripts. A load reads and checks the ZIP through
 * loadMintegralZip and stores the result in the process-wide slot. The runtime page and the ad
 * read that slot on every request, answering 404 until a load has succeeded. Preview replies are
 * sent with no-store, so each request reflects the most recent load.
 */
#include "tools/mintegral/handlers.h"

#include <memory>
#include <string>

#include "shell/embedded.h"
#include "shell/json.h"
#include "shell/layout.h"
#include "tools/mintegral/loader.h"
#include "tools/mintegral/runtime_page.h"

namespace {

constexpr const char* htmlType = "text/html; charset=utf-8";
constexpr const char* scriptType = "application/javascript; charset=utf-8";

void writeNoStore(httplib::Response& res, const std::string& body, const char* contentType) {
  res.set_header("Cache-Control", "no-store");
  res.set_content(body, contentType);
}

// The loaded payload, or a 404 reply when there is none.
std::shared_ptr<const mintegralRuntimePayload> loadedOrNotFound(httplib::Response& res) {
  // The shared pointer keeps this payload alive for the reply even if a new load replaces the slot
  // meanwhile.
  auto payload = currentMintegralRuntime().current();
  if (!payload) {
    res.status = 404;
    res.set_header("X-Content-Type-Options", "nosniff");
    res.set_content("No Mintegral ZIP loaded.", "text/plain; charset=utf-8");
  }
  return payload;
}

}  // namespace

void MintegralPage(const httplib::Request&, httplib::Response& res, Services& services) {
  std::string body(embeddedFile("tools/mintegral/page.html"));
  body += "<script>";
  body += embeddedFile("tools/mintegral/page.js");
  body += "</script>";
  writePage(res, services, "/mintegral", "Mintegral Checker", body);
}

void MintegralPick(const httplib::Request&, httplib::Response& res, Services& services) {
  // Only one ZIP can be picked; a cancelled dialog gives an empty path, sent as an empty string.
  auto paths = services.dialogs.PickFiles("Select Mintegral ZIP", {{"ZIP", {"zip"}}}, false, "");
  writeJSON(res, jsonMap({{"path", paths.empty() ? std::string() : paths.front()}}));
}

void MintegralLoad(const httplib::Request& req, httplib::Response& res, Services&) {
  std::string path;
  Status decoded = decodeRequest(req.body, [&](JsonFields& f) { path = f.text("path"); });
  // Request and load errors both come back as a JSON error body, and the slot keeps its previous
  // payload.
  if (!decoded) {
    writeJSON(res, jsonMap({{"error", decoded.error()}}));
    return;
  }
  auto loaded = loadMintegralZip(path);
  if (!loaded) {
    writeJSON(res, jsonMap({{"error", loaded.error()}}));
    return;
  }
  // The payload is const before it is shared, so readers never see it change.
  auto payload = std::make_shared<const mintegralRuntimePayload>(std::move(*loaded));
  currentMintegralRuntime().store(payload);
  writeJSON(
      res,
      jsonMap({{"fileName", payload->FileName}, {"zipSize", payload->ZipSize}, {"runtimeUrl", "/mintegral/runtime"}}));
}

void MintegralRuntimePage(const httplib::Request&, httplib::Response& res, Services&) {
  if (auto payload = loadedOrNotFound(res)) writeNoStore(res, mintegralRuntimeHTML(*payload), htmlType);
}

void MintegralAd(const httplib::Request&, httplib::Response& res, Services&) {
  if (auto payload = loadedOrNotFound(res)) writeNoStore(res, payload->HTML, htmlType);
}

void MintegralMonitor(const httplib::Request&, httplib::Response& res, Services&) {
  writeNoStore(res, std::string(embeddedFile("assets/monitor.js")), scriptType);
}

void MintegralPreviewUtil(const httplib::Request&, httplib::Response& res, Services&) {
  writeNoStore(res, std::string(embeddedFile("assets/preview-util.js")), scriptType);
}
