// Shell actions on a Linux desktop: xdg-open and the clipboard helpers.
#pragma once

#include <string>
#include <vector>

#include "shell/services.h"

// The clipboard helper to use: wl-copy (only under Wayland), xclip, xsel; empty if none.
std::vector<std::string> clipboardCommand(bool wayland);

class LinuxDesktop final : public Desktop {
 public:
  void OpenInBrowser(const std::string& target) override;
  Status CopyToClipboard(const std::string& text) override;
};
