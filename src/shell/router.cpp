/*
 * Keeps routes in registration order, and dispatch scans them once. An exact method-and-path match
 * runs at once, the GET / catch-all is remembered, and the methods registered for the path are
 * collected for a 405 when nothing runs.
 */
#include "shell/router.h"

#include <algorithm>
#include <stdexcept>

void Router::handle(std::string_view pattern, Handler handler) {
  auto space = pattern.find(' ');
  if (space == std::string_view::npos) throw std::invalid_argument("route pattern needs a method: " + std::string(pattern));
  m_routes.push_back({std::string(pattern.substr(0, space)), std::string(pattern.substr(space + 1)), std::move(handler)});
}

void Router::dispatch(const httplib::Request& req, httplib::Response& res) const {
  const std::string method = req.method == "HEAD" ? "GET" : req.method;
  const Route* catchAll = nullptr;
  std::vector<std::string> allowed;
  for (const auto& route : m_routes) {
    bool isCatchAll = route.method == "GET" && route.path == "/";
    if (route.path != req.path && !isCatchAll) continue;
    if (route.method == method) {
      if (route.path == req.path) {
        route.handler(req, res, m_services);
        return;
      }
      // The catch-all waits until the scan ends, so an exact match later in the table still wins.
      // Because it also adds GET and HEAD to allowed, a POST to an unregistered path answers 405
      // rather than 404.
      catchAll = &route;
    }
    allowed.push_back(route.method);
    if (route.method == "GET") allowed.push_back("HEAD");
  }
  if (catchAll) {
    catchAll->handler(req, res, m_services);
    return;
  }
  if (!allowed.empty()) {
    // Sorted and deduplicated: a path registered only for POST, asked with PUT, gets the
    // catch-all's methods too and yields Allow: GET, HEAD, POST.
    std::sort(allowed.begin(), allowed.end());
    allowed.erase(std::unique(allowed.begin(), allowed.end()), allowed.end());
    std::string allow;
    for (const auto& m : allowed) allow += (allow.empty() ? "" : ", ") + m;
    res.status = 405;
    res.set_header("Allow", allow);
    res.set_header("X-Content-Type-Options", "nosniff");
    res.set_content("Method Not Allowed\n", "text/plain; charset=utf-8");
    return;
  }
  writeNotFound(res);
}

void writeNotFound(httplib::Response& res) {
  res.status = 404;
  res.set_header("X-Content-Type-Options", "nosniff");
  res.set_content("404 page not found\n", "text/plain; charset=utf-8");
}

bool isHead(const httplib::Request& req) { return req.method == "HEAD"; }
