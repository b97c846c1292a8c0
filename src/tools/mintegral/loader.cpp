/*
 * Turns a ZIP path into a runtime payload: it checks the path, reads the archive's entries, finds
 * the root index.html, and runs the static checks and the monitoring injection on it.
 */
#include "tools/mintegral/loader.h"

#include <filesystem>
#include <system_error>

#include "tools/mintegral/zip_reader.h"

Result<mintegralRuntimePayload> loadMintegralZip(const std::string& path) {
  namespace fs = std::filesystem;
  if (path.empty()) return Error{"Pick a ZIP first."};
  std::error_code ec;
  fs::file_status status = fs::status(path, ec);
  if (ec) return Error{"stat " + path + ": " + ec.message()};
  if (fs::is_directory(status)) return Error{"Expected a ZIP file, got a folder."};
  uintmax_t size = fs::file_size(path, ec);
  if (ec) return Error{"stat " + path + ": " + ec.message()};

  auto entries = readMintegralZip(path);
  if (!entries) return Error{entries.error()};

  // With no root index.html the page stays empty, so the checks run on empty text and the
  // monitored page is only the scripts.
  std::string_view page;
  for (const auto& entry : *entries) {
    if (entry.Name == "index.html") {
      // page views entry.Data, which stays valid as long as entries does, to the end of this
      // function.
      page = entry.Data;
      break;
    }
  }
  auto zipSize = static_cast<int64_t>(size);
  return mintegralRuntimePayload{
      fs::path(path).filename().string(),
      zipSize,
      injectMintegralMonitoring(page),
      runMintegralStaticChecks(page, *entries, zipSize),
  };
}
