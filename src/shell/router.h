// A route table with exact paths, in the manner of Go's ServeMux:
// handle("GET /velk", h). GET also answers HEAD; "GET /" is the catch-all for
// every GET and HEAD that no other route takes; a known path asked with
// another method answers 405 with Allow; anything else 404.
#pragma once

#include <httplib.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/services.h"

using Handler = std::function<void(const httplib::Request&, httplib::Response&, Services&)>;

class Router {
 public:
  explicit Router(Services& services) : m_services(services) {}

  // pattern is "METHOD /path".
  void handle(std::string_view pattern, Handler handler);

  void dispatch(const httplib::Request& req, httplib::Response& res) const;

  Services& services() const { return m_services; }

 private:
  struct Route {
    std::string method;
    std::string path;
    Handler handler;
  };
  Services& m_services;
  std::vector<Route> m_routes;
};

// "404 page not found\n", text/plain, nosniff.
void writeNotFound(httplib::Response& res);

// Whether the request is a HEAD, whose reply carries headers only.
bool isHead(const httplib::Request& req);
