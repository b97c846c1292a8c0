// Outgoing HTTP over libcurl: one request, whole body in memory. Proxies come
// from the environment, as curl reads them.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "shell/result.h"

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  long timeoutMs = 0;  // whole exchange; 0 = no limit
};

struct HttpReply {
  long status = 0;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  // Why the body ended early (the peer closed mid-body); empty when whole.
  std::string bodyError;

  // The first header of that name, compared without regard to case.
  std::string header(const std::string& name) const;
};

// Fails only when no HTTP reply arrived; the error is curl's message. A
// reply whose body broke off is answered with what was read and bodyError. A
// header value holding CR, LF or NUL is refused before anything is sent.
Result<HttpReply> httpSend(const HttpRequest& request);

// Whether a request to url can be built at all: curl parses it as an absolute
// URL of a scheme it supports. The error reads `parse "URL": reason`.
Status checkRequestUrl(const std::string& url);

// Encodes text as a URL query component: ASCII letters, digits and -_.~ are
// kept, a space becomes "+", every other byte %XX (upper-case hex).
std::string urlQueryEscape(const std::string& text);
