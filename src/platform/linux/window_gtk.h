// The main window: a GTK 3 window holding a WebKitGTK web view. Create, run
// and destroy happen on the main thread; restoreAndFocus may be called from
// any thread and is marshalled to the GTK main loop.
#pragma once

#include <memory>
#include <string>

#include "shell/services.h"

class GtkWebWindow final : public WindowFocus {
 public:
  GtkWebWindow();
  ~GtkWebWindow() override;
  GtkWebWindow(const GtkWebWindow&) = delete;
  GtkWebWindow& operator=(const GtkWebWindow&) = delete;

  // Opens the window (1100x720, centred) with its web view keeping its data
  // under profileDir. False when there is no display or no web view.
  bool create(const std::string& title, const std::string& profileDir);

  // The GtkWindow* as an integer, for the atomic handle.
  uintptr_t nativeHandle() const;

  void setSize(int width, int height);
  void navigate(const std::string& url);

  // Runs until the window is closed (by the user, or SIGTERM/SIGINT).
  void run();

  void destroy();

  void restoreAndFocus(uintptr_t handle) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
  unsigned m_signalSources[2] = {0, 0};
};
