// Talking to AppLovin's playable preview service and to the QR-image service.
#pragma once

#include <string>

#include "shell/http_client.h"
#include "shell/result.h"

// The seven User-Agent texts requests to the preview service present.
extern const char* const applovinUserAgents[7];

// A uniformly random row of applovinUserAgents, or row 1 without randomize.
std::string pickApplovinUserAgent(bool randomize);

struct ApplovinForm {
  std::string body;
  std::string contentType;  // multipart/form-data; boundary=...
};

// Reads the file and builds a multipart body with one part: field "file",
// file name = last element of the path, content type text/html.
Result<ApplovinForm> buildApplovinForm(const std::string& path);

// Who is asking: the service origin and the user's settings.
struct ApplovinCaller {
  std::string origin;  // applovinPreviewOrigin
  std::string cookie;  // sent as __Host-APPLOVINID when not empty; a credential
  bool randomizeUserAgent = true;
};

// One POST of a form to url with the browser-like headers the service
// expects, no time limit. Fails only on a transport error; any status is
// answered with the body (what was read, when it broke off).
Result<HttpReply> postApplovinForm(const ApplovinCaller& caller, const std::string& url, const ApplovinForm& form);

// GETs url and writes the body unchanged to path (0644, truncating). Fails
// with the transport error, "HTTP %d" for a status outside 2xx, a body that
// broke off, or the write error.
Status downloadQR(const std::string& url, const std::string& path);
