/*
 * Serves the Send To Mobile page and its calls: file and folder pickers, the QR-code script, and
 * the start and stop of a LAN share. A start reads every chosen file into memory, makes a token,
 * binds a share server on the configured port and streams progress events, ending with one URL per
 * LAN IPv4 address. The running share is kept through storeActiveShare until the next start or a
 * stop. startMutex serializes starts, and each start first stops any share already running.
 */
#include "tools/mobile/handlers.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <mutex>
#include <system_error>

#include "shell/embedded.h"
#include "shell/file_io.h"
#include "shell/files.h"
#include "shell/json.h"
#include "shell/layout.h"
#include "shell/pickers.h"
#include "shell/settings.h"
#include "shell/stream.h"
#include "tools/mobile/share_server.h"

namespace {

// Starts run one at a time, so two overlapping starts cannot each store a
// share and leave one running that Stop no longer reaches.
std::mutex startMutex;

Json urlList(const std::vector<lanIP>& ips, int port, const std::string& token) {
  Json urls = Json::array();
  for (const auto& ip : ips)
    urls.push_back(Json{{"ip", ip.address},
                        {"iface", ip.iface},
                        {"url", "http://" + ip.address + ":" + std::to_string(port) + "/s/" + token + "/"}});
  return urls;
}

void runStart(const std::string& body, SettingsStore& settings, const SendEvent& send) {
  std::lock_guard serial(startMutex);
  // The old share is stopped before anything is checked, so a failed start also leaves no share
  // running.
  stopActiveShare();

  std::string path;
  std::vector<std::string> paths;
  Status decoded = decodeRequest(body, [&](JsonFields& f) {
    path = f.text("path");
    paths = f.texts("paths");
  });
  if (!decoded) return send(streamEvent("error", decoded.error()));
  // The single path field is used only when paths is empty; both empty is an error.
  if (paths.empty() && !path.empty()) paths = {path};
  if (paths.empty()) return send(streamEvent("error", "File missing."));

  std::vector<sharedFile> files;
  for (size_t k = 0; k < paths.size(); ++k) {
    const std::string& p = paths[k];
    // Any missing file ends the start before a server is bound.
    if (p.empty() || !fileExists(p)) return send(streamEvent("error", "File missing."));
    const std::string name = pathBase(p);
    send(streamEvent("status", "Loading " + std::to_string(k + 1) + "/" + std::to_string(paths.size()) + " " + name));
    auto bytes = readWholeFile(p);
    if (!bytes) return send(streamEvent("error", "Read failed: " + bytes.error()));
    // Every file is read whole; a read failure stops the start.
    files.push_back({std::move(*bytes), name});
  }

  auto token = makeShareToken();
  if (!token) return send(streamEvent("error", "Token gen failed: " + token.error()));
  const int64_t port = settings.LoadConfig().SendToMobile.Port;
  send(streamEvent("status", "Starting server..."));

  // The summary is taken before files is moved into the share.
  const std::string summary = shareSummary(files);
  auto share = activeShare::start(port, *token, std::move(files));
  if (!share) return send(streamEvent("error", "Failed to bind: " + share.error()));

  auto ips = shareLanIPs();
  // Without a LAN address the new server is shut down at once and never stored.
  if (ips.empty()) {
    (*share)->shutdown(std::chrono::milliseconds(0));
    return send(streamEvent("error", "No non-loopback IPv4 interface found. Are you on a network?"));
  }
  Json urls = urlList(ips, (*share)->port(), *token);
  storeActiveShare(std::move(*share));
  send(jsonMap({{"type", "done"}, {"urls", urls}, {"filename", summary}}));
}

}  // namespace

void MobilePage(const httplib::Request&, httplib::Response& res, Services& services) {
  std::string body = std::string(embeddedFile("tools/mobile/page.html")) + "<script>" +
                     std::string(embeddedFile("tools/mobile/page.js")) + "</script>";
  writePage(res, services, "/mobile", "Send To Mobile", body);
}

// The Send To Mobile pickers open with no start folder and leave LastPickDir alone.
void MobilePick(const httplib::Request&, httplib::Response& res, Services& services) {
  // Several HTML files may be picked at once.
  writeJSON(res, pickedFilesReply(services.dialogs.PickFiles("Select HTML", {htmlFileFilter()}, true, "")));
}

void MobilePickFolder(const httplib::Request&, httplib::Response& res, Services& services) {
  std::string folder = services.dialogs.PickFolder("Select folder", "");
  // A cancelled folder dialog gives an empty list without scanning.
  writeJSON(res, pickedFilesReply(folder.empty() ? std::vector<std::string>{} : collectHTMLFiles(folder)));
}

void MobileQrScript(const httplib::Request&, httplib::Response& res, Services&) {
  std::string_view script = embeddedFile("assets/qrcode.min.js");
  res.set_content(script.data(), script.size(), "application/javascript; charset=utf-8");
}

void MobileStart(const httplib::Request& req, httplib::Response& res, Services& services) {
  // The body is captured by value and settings by reference; runStart runs inside the stream and
  // reports only through send.
  newJSONStream(
      res, [body = req.body, &settings = services.settings](const SendEvent& send) { runStart(body, settings, send); });
}

void MobileStop(const httplib::Request&, httplib::Response& res, Services&) {
  // Always replies ok, whatever stopActiveShare found.
  stopActiveShare();
  writeJSON(res, jsonMap({{"ok", true}}));
}
