// The real route table and server on 127.0.0.1:0, in-process, with a fresh
// settings folder and fake dialogs, desktop and window.
#pragma once

#include <httplib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "shell/routes.h"
#include "shell/server.h"
#include "shell/settings.h"
#include "testing/fakes.h"
#include "testing/temp_dir.h"

// Members are built in declaration order, not initialiser order, so dir exists before settings
// reads its folder, and services, mux and server are each built from the member above them. The
// loopback port is known only after binding.
class TestApp {
 public:
  TestApp()
      : settings(dir.path().string()),
        services{settings, dialogs, desktop, window, {}},
        mux(buildMux(services)),
        server(mux) {
    port = server.bindAnyPort("127.0.0.1");
    server.serveInBackground();
  }
  // Gives the background server up to five seconds to stop. The returned status is discarded.
  ~TestApp() { (void)server.shutdown(std::chrono::seconds(5)); }

  httplib::Client client() const {
    httplib::Client c("127.0.0.1", port);
    // The 30-second read timeout bounds how long a test waits on a slow route.
    c.set_read_timeout(30, 0);
    return c;
  }

  httplib::Result postJSON(const std::string& path, const std::string& body) const {
    return client().Post(path.c_str(), body, "application/json");
  }

  TempDir dir;
  SettingsStore settings;
  FakeDialogs dialogs;
  FakeDesktop desktop;
  FakeWindow window;
  Services services;
  Router mux;
  AppServer server;
  int port = 0;
};
