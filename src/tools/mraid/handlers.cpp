/*
 * HTTP handlers of the MRAID checker. One serves the page; two open native pickers through
 * Services and answer {"paths": ...}. The scan streams JSON events while it reads and checks each
 * chosen file. A scan takes explicit files first and otherwise a folder, keeping only paths that
 * isInSupportedMraidFolderPath accepts. It then sends one status event per file and ends with a
 * single done or error event carrying results, skipped and skippedReason.
 */
#include "tools/mraid/handlers.h"

#include "shell/embedded.h"
#include "shell/file_io.h"
#include "shell/files.h"
#include "shell/json.h"
#include "shell/layout.h"
#include "shell/pickers.h"
#include "shell/stream.h"
#include "tools/mraid/rules.h"
#include "tools/mraid/targets.h"
#include "tools/scanner/page.h"
#include "tools/scanner/scan_input.h"

namespace {

Json pathsReply(const std::vector<std::string>& paths) { return Json{{"paths", paths}}; }

// Order is kept, and the test sees each whole path, so a qualifying folder anywhere above a file
// counts.
std::vector<std::string> inNetworkFolders(const std::vector<std::string>& paths) {
  std::vector<std::string> kept;
  for (const auto& p : paths)
    if (isInSupportedMraidFolderPath(p)) kept.push_back(p);
  return kept;
}

// The error event the page reads as a failed scan; results is present as an empty array so the
// page can read it either way.
Json failure(const std::string& message) {
  return jsonMap({{"type", "error"}, {"message", message}, {"results", Json::array()}});
}

// The files a scan covers, where their display names start, and what was
// left out, or the message when nothing remains.
struct ScanPlan {
  std::vector<std::string> paths;
  std::string baseDir;
  int64_t skipped = 0;
  std::string skippedReason;
  std::string emptyMessage;
};

}  // namespace

void MraidPage(const httplib::Request&, httplib::Response& res, Services& services) {
  writePage(res, services, "/mraid", "MRAID Checker",
            scannerPageBody("MRAID Checker",
                            "Static checks for AppLovin, ironSource, and Unity HTML builds based on GUIDE.md plus the "
                            "MRAID 3.0 specification and Best Practices Guide.",
                            embeddedFile("tools/mraid/page.css"), embeddedFile("tools/mraid/page.js")));
}

void MraidPickFolder(const httplib::Request&, httplib::Response& res, Services& services) {
  std::string folder = services.dialogs.PickFolder("Select folder to scan", "");
  // An empty pick answers an empty paths list, while MraidPickFiles answers null for the same
  // case.
  if (folder.empty()) {
    writeJSON(res, pathsReply({}));
    return;
  }
  // The filter sees each file's full path, so a network folder above the
  // chosen one counts too.
  writeJSON(res, pathsReply(inNetworkFolders(collectHTMLFiles(folder))));
}

void MraidPickFiles(const httplib::Request&, httplib::Response& res, Services& services) {
  auto paths = services.dialogs.PickFiles("Select HTML files", {htmlFileFilter()}, true, "");
  // A cancelled or failed dialog answers null, which the page reads as empty.
  writeJSON(res, Json{{"paths", paths.empty() ? Json(nullptr) : Json(paths)}});
}

void MraidScan(const httplib::Request& req, httplib::Response& res, Services&) {
  newJSONStream(res, [&req](const SendEvent& send) {
    auto request = decodeScanRequest(req.body);
    if (!request) {
      send(failure(request.error()));
      return;
    }
    ScanPlan plan;
    // Chosen files win over a folder. skipped counts chosen files that no longer exist: 5 chosen
    // and 3 found gives 2. Display names then start at the found files' common base directory.
    if (!request->files.empty()) {
      plan.paths = existingPaths(request->files);
      plan.baseDir = plan.paths.empty() ? "" : commonBaseDir(plan.paths);
      plan.skipped = static_cast<int64_t>(request->files.size() - plan.paths.size());
      plan.skippedReason = "missing file(s).";
      plan.emptyMessage = "No selected HTML files were found.";
    } else {
      // Without files, the folder must be named and exist before anything is collected.
      if (request->folder.empty() || !fileExists(request->folder)) {
        send(failure("Pick a folder or files first"));
        return;
      }
      auto collected = collectHTMLFiles(request->folder);
      plan.paths = inNetworkFolders(collected);
      plan.baseDir = request->folder;
      // Files collected but outside supported folders are the skipped ones: 10 found and 7 kept
      // gives 3.
      plan.skipped = static_cast<int64_t>(collected.size() - plan.paths.size());
      plan.skippedReason = "HTML file(s) outside AppLovin/ironSource/Unity folders.";
      plan.emptyMessage = "No AppLovin, ironSource, or Unity folder HTML files were found.";
    }
    // Even with nothing to scan, skipped and its reason go out so the page can tell why.
    if (plan.paths.empty()) {
      send(jsonMap({{"type", "error"},
                    {"message", plan.emptyMessage},
                    {"results", Json::array()},
                    {"skipped", plan.skipped},
                    {"skippedReason", plan.skippedReason}}));
      return;
    }

    Json results = Json::array();
    for (size_t i = 0; i < plan.paths.size(); ++i) {
      const std::string& path = plan.paths[i];
      // The counter is 1-based: the first of 4 files reports 1 and 4.
      send(streamEvent("status", scanningMessage(i + 1, plan.paths.size(), path)));
      auto page = readWholeFile(path);
      // A file that cannot be read is left out of results and is not added to skipped.
      if (!page) continue;
      // The display name is taken relative to baseDir, while checkMraid gets the full path.
      mraidResult result{scanDisplayName(path, plan.baseDir), checkMraid(*page, path)};
      results.push_back(toJson(result));
    }
    send(jsonMap({{"type", "done"},
                  {"results", std::move(results)},
                  {"skipped", plan.skipped},
                  {"skippedReason", plan.skippedReason}}));
  });
}
