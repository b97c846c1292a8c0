/*
 * Sends uploads to the preview service and fetches QR images. buildApplovinForm reads a file into
 * a one-part multipart body, and postApplovinForm posts it with browser-style headers and an
 * optional session cookie, picking a User-Agent for each request. downloadQR saves a QR image
 * fetched by a plain GET. No state is shared between calls beyond the fixed User-Agent table.
 */
#include "tools/applovin/preview_service.h"

#include <random>

#include "shell/file_io.h"
#include "shell/files.h"
#include "shell/multipart.h"

const char* const applovinUserAgents[7] = {
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/131.0.0.0 "
    "Safari/537.36",
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/130.0.0.0 "
    "Safari/537.36",
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/129.0.0.0 "
    "Safari/537.36 Edg/129.0.0.0",
    "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/131.0.0.0 "
    "Safari/537.36",
    "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.6 "
    "Safari/605.1.15",
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64; rv:131.0) Gecko/20100101 Firefox/131.0",
    "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/131.0.0.0 Safari/537.36",
};

std::string pickApplovinUserAgent(bool randomize) {
  if (!randomize) return applovinUserAgents[0];
  // Each thread seeds its own generator once, so concurrent uploads never share a generator and
  // need no lock.
  thread_local std::mt19937 generator{std::random_device{}()};
  // Both bounds are inclusive, so with seven rows this draws an index from 0 to 6.
  std::uniform_int_distribution<size_t> row(0, std::size(applovinUserAgents) - 1);
  return applovinUserAgents[row(generator)];
}

Result<ApplovinForm> buildApplovinForm(const std::string& path) {
  auto bytes = readWholeFile(path);
  if (!bytes) return Error{bytes.error()};
  MultipartWriter form;
  createFormFileWithType(form, "file", pathBase(path), "text/html");
  form.write(*bytes);
  form.close();
  return ApplovinForm{form.body(), form.formDataContentType()};
}

Result<HttpReply> postApplovinForm(const ApplovinCaller& caller, const std::string& url, const ApplovinForm& form) {
  // The URL is checked before any request is built, so an unusable URL returns its error without
  // sending anything.
  if (Status usable = checkRequestUrl(url); !usable) return Error{usable.error()};
  HttpRequest request;
  request.method = "POST";
  request.url = url;
  request.body = form.body;
  request.headers = {
      {"Content-Type", form.contentType},
      {"Accept", "application/json, text/javascript, */*; q=0.01"},
      {"Origin", caller.origin},
      {"Referer", caller.origin + "/playablePreview?create=1&qr=1"},
      {"X-Requested-With", "XMLHttpRequest"},
      {"User-Agent", pickApplovinUserAgent(caller.randomizeUserAgent)},
  };
  // Without a cookie, no Cookie header is sent at all.
  if (!caller.cookie.empty()) request.headers.emplace_back("Cookie", "__Host-APPLOVINID=" + caller.cookie);
  return httpSend(request);
}

Status downloadQR(const std::string& url, const std::string& path) {
  HttpRequest request;
  request.url = url;
  auto reply = httpSend(request);
  if (!reply) return Error{reply.error()};
  // A status outside 200–299 fails before the body is looked at, so nothing is written to path for
  // it.
  if (reply->status < 200 || reply->status > 299) return Error{"HTTP " + std::to_string(reply->status)};
  if (!reply->bodyError.empty()) return Error{reply->bodyError};
  return writeWholeFile(path, reply->body);
}
