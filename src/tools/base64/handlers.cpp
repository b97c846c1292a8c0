/*
 * Serves the Base64 Scanner: the page, two pickers that return path lists as JSON, and a streamed
 * scan. The scan takes either the chosen files or a folder and sends a status event for each file.
 * It ends with one done event listing, for each readable file, its display name, whether it is
 * free of non-base64 assets, and those assets.
 */
#include "tools/base64/handlers.h"

#include "shell/embedded.h"
#include "shell/file_io.h"
#include "shell/files.h"
#include "shell/json.h"
#include "shell/layout.h"
#include "shell/pickers.h"
#include "shell/stream.h"
#include "tools/base64/assets.h"
#include "tools/scanner/page.h"
#include "tools/scanner/scan_input.h"

namespace {

// An empty list from a dialog or a folder walk is written as null, which the
// page reads as empty.
Json pathsOrNull(const std::vector<std::string>& paths) {
  return Json{{"paths", paths.empty() ? Json(nullptr) : Json(paths)}};
}

}  // namespace

void Base64Page(const httplib::Request&, httplib::Response& res, Services& services) {
  writePage(res, services, "/base64", "Base64 Scanner",
            scannerPageBody("Base64 Scanner",
                            "Scan selected HTML files for asset references that are not embedded as base64 data URIs.",
                            embeddedFile("tools/base64/page.css"), embeddedFile("tools/base64/page.js")));
}

void Base64PickFolder(const httplib::Request&, httplib::Response& res, Services& services) {
  std::string folder = services.dialogs.PickFolder("Select folder to scan", "");
  // A cancelled dialog gives an empty folder, answered with an empty array; a chosen folder with
  // no HTML files is answered with null instead.
  if (folder.empty()) {
    writeJSON(res, Json{{"paths", Json::array()}});
    return;
  }
  writeJSON(res, pathsOrNull(collectHTMLFiles(folder)));
}

void Base64PickFiles(const httplib::Request&, httplib::Response& res, Services& services) {
  writeJSON(res, pathsOrNull(services.dialogs.PickFiles("Select HTML files", {htmlFileFilter()}, true, "")));
}

void Base64Scan(const httplib::Request& req, httplib::Response& res, Services&) {
  newJSONStream(res, [&req](const SendEvent& send) {
    auto request = decodeScanRequest(req.body);
    if (!request) {
      send(streamEvent("error", request.error()));
      return;
    }
    std::vector<std::string> paths;
    std::string baseDir;
    if (!request->files.empty()) {
      paths = existingPaths(request->files);
      // Files that no longer exist are dropped first; display names are relative to the common
      // folder of those left, with no base when none are left.
      baseDir = paths.empty() ? "" : commonBaseDir(paths);
    } else if (request->folder.empty() || !fileExists(request->folder)) {
      send(streamEvent("error", "Pick a folder or files first"));
      return;
    } else {
      paths = collectHTMLFiles(request->folder);
      baseDir = request->folder;
    }

    Json results = Json::array();
    for (size_t i = 0; i < paths.size(); ++i) {
      send(streamEvent("status", scanningMessage(i + 1, paths.size(), paths[i])));
      auto page = readWholeFile(paths[i]);
      // An unreadable file still gets its status event but no entry in results.
      if (!page) continue;
      auto assets = findNonBase64Assets(*page);
      // A file is ok only when no such asset reference was found in it.
      results.push_back(Json{{"file", scanDisplayName(paths[i], baseDir)}, {"ok", assets.empty()}, {"assets", assets}});
    }
    send(jsonMap({{"type", "done"}, {"results", std::move(results)}}));
  });
}
