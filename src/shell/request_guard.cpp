/*
 * Accepts a request only when its Host names this server's port, and a non-GET/HEAD request
 * carrying Origin only when that Origin is this server over plain http.
 */
#include "shell/request_guard.h"

namespace {

bool isOwnHost(const std::string& host, int port) {
  std::string p = std::to_string(port);
  return host == "127.0.0.1:" + p || host == "localhost:" + p;
}

}  // namespace

bool loopbackRequestAllowed(const httplib::Request& req, int port) {
  if (!isOwnHost(req.get_header_value("Host"), port)) return false;
  if (req.method == "GET" || req.method == "HEAD" || !req.has_header("Origin")) return true;
  const std::string origin = req.get_header_value("Origin");
  return origin.rfind("http://", 0) == 0 && isOwnHost(origin.substr(7), port);
}
