// The Send To Mobile share server: a second HTTP server on all IPv4
// interfaces that serves a share's files under its token, and the one slot
// (currentShare) that holds the running share.
#pragma once

#include <httplib.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "shell/result.h"
#include "tools/mobile/share_content.h"

// What the share server answers, fixed once the share starts.
struct shareContent {
  std::string prefix;  // "/s/" + token
  std::vector<sharedFile> files;
  std::string chooser;  // chooserPage(files)
};

// The request handler of a share server: GET under the prefix only, every
// other request "404 page not found".
std::function<void(const httplib::Request&, httplib::Response&)> shareHandler(
    std::shared_ptr<const shareContent> share);

// A running share server.
class activeShare {
 public:
  // Binds 0.0.0.0:port (0 lets the system choose) and serves in the
  // background. The error is the bind failure's text.
  static Result<std::unique_ptr<activeShare>> start(int64_t port, const std::string& token,
                                                    std::vector<sharedFile> files);

  // Shuts down with the 2-second grace.
  ~activeShare();
  activeShare(const activeShare&) = delete;
  activeShare& operator=(const activeShare&) = delete;

  // The port actually bound.
  int port() const { return m_port; }

  // Closes the listener and idle connections at once and waits up to grace
  // for requests in progress; a transfer still running after that finishes
  // on its own. Later calls do nothing.
  void shutdown(std::chrono::milliseconds grace);

 private:
  activeShare() = default;

  std::shared_ptr<httplib::Server> m_server;
  std::shared_future<void> m_finished;
  int m_port = 0;
  bool m_stopped = false;
};

// Ends the running share, if any, under shareMutex (held for up to 2 seconds).
void stopActiveShare();

// Makes share the running one, under shareMutex. A share found in the slot
// is shut down as it is replaced, so no share runs out of Stop's reach.
void storeActiveShare(std::unique_ptr<activeShare> share);

// 6 bytes from getrandom, as shareTokenText.
Result<std::string> makeShareToken();

// The machine's LAN addresses (getifaddrs, filtered by filterLanIPs).
std::vector<lanIP> getLanIPs();

// Where a start asks for the machine's addresses: getLanIPs unless replaced.
// Tests replace it to offer 127.0.0.1; nullptr restores getLanIPs.
using LanIPSource = std::function<std::vector<lanIP>()>;
void setLanIPSource(LanIPSource source);
std::vector<lanIP> shareLanIPs();
