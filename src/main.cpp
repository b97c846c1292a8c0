// Mirovo Duruvud: the order of start-up and shutdown.
#include <glib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/linux/desktop_linux.h"
#include "platform/linux/dialogs_zenity.h"
#include "platform/linux/window_gtk.h"
#include "shell/layout.h"
#include "shell/lock.h"
#include "shell/log.h"
#include "shell/routes.h"
#include "shell/server.h"
#include "shell/settings.h"

int main() {
  // Logs, settings and the lock file all live under this folder.
  const std::string dataDir = userDataDir();
  setupFileLogging(dataDir);
  LOG("Mirovo Duruvud starting (pid=" + std::to_string(::getpid()) + ")");

  GtkWebWindow window;  // from here on SIGTERM/SIGINT mean "close the window"
  // When another instance answers, this one exits with 0 before settings, server or lock file are
  // touched.
  if (focusExistingInstance(dataDir)) {
    LOG("Another instance is running; focused it and exiting.");
    return 0;
  }

  SettingsStore settings(dataDir);
  ZenityDialogs dialogs;
  LinuxDesktop desktop;
  // The empty braces leave the endpoints at their defaults; the variables below override them only
  // when set and non-empty.
  Services services{settings, dialogs, desktop, window, {}};
  // Tests point the remote services at fakes on loopback through these.
  if (const char* origin = std::getenv("VAZAZEZURIDUZ_APPLOVIN_ORIGIN"); origin && *origin)
    services.endpoints.applovinPreviewOrigin = origin;
  if (const char* qr = std::getenv("VAZAZEZURIDUZ_QR_ENDPOINT"); qr && *qr) services.endpoints.qrImageEndpoint = qr;
  Router mux = buildMux(services);
  AppServer server(mux);

  // A negative port means the bind failed; _Exit ends at once, without running destructors of the
  // window and other locals.
  int port = server.bindAnyPort("127.0.0.1");
  if (port < 0) {
    LOG("listen tcp 127.0.0.1:0: cannot bind the loopback listener");
    std::_Exit(1);
  }
  LOG("Server listening on 127.0.0.1:" + std::to_string(port));
  server.serveInBackground([] { LOG("Server error: the listener stopped unexpectedly"); });

  // The lock file carries the port just bound; failing to write it is only logged and start-up
  // goes on.
  if (auto written = writeLockFile(dataDir, port); !written) LOG("Failed to write lock file: " + written.error());

  // GLib fills in XXXXXX to make a new folder and returns a string that must be freed with g_free,
  // hence the copy first.
  gchar* profile = g_dir_make_tmp("vazazezuriduz-wv2-XXXXXX", nullptr);
  if (!profile) {
    LOG("Failed to create webview temp dir: " + std::string(g_strerror(errno)));
    std::_Exit(1);
  }
  const std::string profileDir = profile;
  g_free(profile);

  if (!window.create(std::string("Mirovo Duruvud ") + appVersion, profileDir)) {
    LOG("Failed to create webview.");
    std::_Exit(1);
  }
  // Published before run and reset to 0 before destroy, so it never names a destroyed window.
  mainWindowHandle.store(window.nativeHandle());
  window.setSize(1100, 720);
  window.navigate("http://127.0.0.1:" + std::to_string(port) + "/");
  // Blocks until the window closes.
  window.run();

  LOG("Window closed; shutting down server.");
  // Waits up to two seconds for requests in flight; drained says whether they all finished.
  bool drained = server.shutdown(std::chrono::seconds(2));

  mainWindowHandle.store(0);
  window.destroy();
  std::error_code ignored;
  std::filesystem::remove_all(profileDir, ignored);
  removeLockFile(dataDir);
  // _Exit leaves without destructors or exit handlers; the profile folder and lock file are
  // already removed by then.
  if (!drained) std::_Exit(0);  // requests still running are cut off
  return 0;
}
