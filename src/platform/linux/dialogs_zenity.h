// Native dialogs through zenity.
#pragma once

#include <string>
#include <vector>

#include "shell/services.h"

// The zenity arguments for each dialog, apart from running it.
std::vector<std::string> zenityPickFilesArgs(const std::string& title, const std::vector<fileFilter>& filters,
                                             bool multiple, const std::string& initialDir);
std::vector<std::string> zenitySaveFileArgs(const std::string& title, const std::string& proposedName,
                                            const std::vector<fileFilter>& filters, const std::string& initialDir);
std::vector<std::string> zenityPickFolderArgs(const std::string& title, const std::string& initialDir);

// The chosen paths in a file dialog's output: one per line, trimmed, blanks dropped.
std::vector<std::string> parseDialogPaths(const std::string& output);

class ZenityDialogs final : public Dialogs {
 public:
  std::vector<std::string> PickFiles(const std::string& title, const std::vector<fileFilter>& filters, bool multiple,
                                     const std::string& initialDir) override;
  std::string PickSaveFile(const std::string& title, const std::string& proposedName,
                           const std::vector<fileFilter>& filters, const std::string& initialDir) override;
  std::string PickFolder(const std::string& title, const std::string& initialDir) override;
};
