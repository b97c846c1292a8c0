// What every handler gets passed in: the settings, the desktop's dialogs and
// shell actions, the main window, the remote endpoints and the clock. main.cpp
// wires the Linux implementations in; tests pass fakes.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/result.h"

class SettingsStore;

// One entry of a file dialog's type filter, e.g. {"HTML", {"html", "htm"}}.
struct fileFilter {
  std::string FilterName;
  std::vector<std::string> Extensions;
};

// Native dialogs. Each blocks until the user closes it; an empty result means
// cancelled or the dialog could not be shown, the two are not told apart.
class Dialogs {
 public:
  virtual ~Dialogs() = default;
  virtual std::vector<std::string> PickFiles(const std::string& title, const std::vector<fileFilter>& filters,
                                             bool multiple, const std::string& initialDir) = 0;
  virtual std::string PickSaveFile(const std::string& title, const std::string& proposedName,
                                   const std::vector<fileFilter>& filters, const std::string& initialDir) = 0;
  virtual std::string PickFolder(const std::string& title, const std::string& initialDir) = 0;
};

// Shell actions: open a URL or path with the default handler (not waited
// for), and put text on the clipboard.
class Desktop {
 public:
  virtual ~Desktop() = default;
  virtual void OpenInBrowser(const std::string& target) = 0;
  virtual Status CopyToClipboard(const std::string& text) = 0;
};

// The main window, as far as server threads may touch it.
class WindowFocus {
 public:
  virtual ~WindowFocus() = default;
  // Restores the window if minimised, shows it and brings it to the front.
  virtual void restoreAndFocus(uintptr_t handle) = 0;
};

// AppLovin's playable preview service; its host also names it in the navigation.
inline constexpr std::string_view applovinPreviewOrigin = "https://p.applov.in";

// Remote services reached by the tools; tests point them at fakes on loopback.
struct RemoteEndpoints {
  std::string applovinPreviewOrigin{::applovinPreviewOrigin};
  std::string qrImageEndpoint = "https://api.qrserver.com/v1/create-qr-code/";
};

struct Services {
  SettingsStore& settings;
  Dialogs& dialogs;
  Desktop& desktop;
  WindowFocus& window;
  RemoteEndpoints endpoints;
  std::function<std::chrono::system_clock::time_point()> now = [] { return std::chrono::system_clock::now(); };
};
