// The loopback HTTP server: cpp-httplib with every request checked by the
// request guard and handed to the route table, a worker pool large enough for dialogs and long streams that
// hold their request, and a shutdown with a grace period.
#pragma once

#include <httplib.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "shell/router.h"

class AppServer {
 public:
  explicit AppServer(const Router& router);
  ~AppServer();

  // Binds host:0 and returns the chosen port, or -1.
  int bindAnyPort(const std::string& host);

  // Serves on a background thread; onError runs if serving ends for any
  // reason other than stop().
  void serveInBackground(std::function<void()> onError = nullptr);

  // Stops accepting and waits up to grace for running requests. Returns
  // false when requests were still running at the deadline.
  bool shutdown(std::chrono::milliseconds grace);

 private:
  httplib::Server m_server;
  int m_port = -1;
  std::thread m_thread;
  std::atomic<bool> m_stopping{false};
  std::shared_ptr<std::atomic<bool>> m_finished = std::make_shared<std::atomic<bool>>(false);
};
