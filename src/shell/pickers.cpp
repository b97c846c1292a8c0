/*
 * Shares the file-dialog filters as function-local statics. It wraps the files and folder dialogs
 * so each opens in the saved LastPickDir and, when something is chosen, writes that folder back
 * through the settings store. The reply builder turns chosen paths into the files list the picker
 * endpoints answer with.
 */
#include "shell/pickers.h"

#include "shell/files.h"
#include "shell/settings.h"

const fileFilter& htmlFileFilter() {
  // Built once on first call and kept for the program's life, so the returned reference stays
  // valid.
  static const fileFilter f{"HTML", {"html", "htm"}};
  return f;
}

const fileFilter& zipFileFilter() {
  static const fileFilter f{"ZIP", {"zip"}};
  return f;
}

const fileFilter& pngFileFilter() {
  static const fileFilter f{"PNG Image", {"png"}};
  return f;
}

namespace {

// The record is loaded again after the dialog so that a setting changed
// while it was open is kept. The save's outcome is not reported.
void rememberPickDir(Services& services, const std::string& folder) {
  AppConfig config = services.settings.LoadConfig();
  config.LastPickDir = folder;
  (void)services.settings.SaveConfig(config);
}

}  // namespace

std::vector<std::string> pickFilesRemembering(Services& services, const std::string& title,
                                              const std::vector<fileFilter>& filters, bool multiple) {
  std::string start = services.settings.LoadConfig().LastPickDir;
  auto paths = services.dialogs.PickFiles(title, filters, multiple, start);
  // An empty result (cancelled or not shown) leaves the saved folder as it was; only the first
  // path's folder is kept.
  if (!paths.empty()) rememberPickDir(services, pathDir(paths.front()));
  return paths;
}

std::string pickFolderRemembering(Services& services, const std::string& title) {
  std::string start = services.settings.LoadConfig().LastPickDir;
  std::string folder = services.dialogs.PickFolder(title, start);
  if (!folder.empty()) rememberPickDir(services, folder);
  return folder;
}

Json pickedFilesReply(const std::vector<std::string>& paths) {
  Json files = Json::array();
  for (const auto& p : paths) files.push_back(Json{{"name", pathBase(p)}, {"path", p}});
  return Json{{"files", files}};
}
