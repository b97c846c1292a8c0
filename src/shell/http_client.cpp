/*
 * Sends one HTTP request through libcurl and collects the whole reply in memory; two helpers reuse
 * curl's URL parser and escaper. httpSend checks header values, builds the header list, points the
 * body and header callbacks at the reply it returns, then maps curl's result to an error, a full
 * reply or a reply with a cut-off body. Every entry point calls initCurlOnce first.
 */
#include "shell/http_client.h"

#include <curl/curl.h>
#include <strings.h>

#include <memory>
#include <string_view>

namespace {

struct CurlDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct UrlDeleter {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
struct SlistDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

// Curl write callback: appends each chunk to the std::string given as WRITEDATA. Answering fewer
// bytes than received would make curl abort the transfer.
size_t appendBody(char* data, size_t size, size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

// Curl calls this once per header line, including the status line and the blank closing line.
// Lines without a colon are skipped, the name is kept as sent and the value trimmed, so
// "Content-Type:  text/html\r\n" becomes ("Content-Type", "text/html").
size_t appendHeader(char* data, size_t size, size_t count, void* out) {
  std::string line(data, size * count);
  auto colon = line.find(':');
  auto* headers = static_cast<std::vector<std::pair<std::string, std::string>>*>(out);
  if (line.rfind("HTTP/", 0) == 0) headers->clear();  // a new response (after redirects or 100)
  if (colon != std::string::npos) {
    std::string value = line.substr(colon + 1);
    auto first = value.find_first_not_of(" \t");
    auto last = value.find_last_not_of(" \t\r\n");
    headers->emplace_back(line.substr(0, colon),
                          first == std::string::npos ? "" : value.substr(first, last - first + 1));
  }
  return size * count;
}

void initCurlOnce() {
  // A function-local static is initialised once, even with concurrent callers, so curl_global_init
  // runs a single time per process.
  static bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
  (void)done;
}

}  // namespace

// Linear scan in reply order; an absent header and one with an empty value both give "".
std::string HttpReply::header(const std::string& name) const {
  for (const auto& [k, v] : headers)
    if (strcasecmp(k.c_str(), name.c_str()) == 0) return v;
  return "";
}

Result<HttpReply> httpSend(const HttpRequest& request) {
  initCurlOnce();
  std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  if (!curl) return Error{"curl_easy_init failed"};
  // A line break in a value would start a header of its own; the value is
  // not repeated in the error, since it may be a credential.
  for (const auto& [k, v] : request.headers)
    if (v.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
      return Error{"invalid header field value for \"" + k + "\""};
  HttpReply reply;
  char errorText[CURL_ERROR_SIZE] = {0};
  std::unique_ptr<curl_slist, SlistDeleter> headers;
  for (const auto& [k, v] : request.headers) {
    std::string line = k + ": " + v;
    headers.reset(curl_slist_append(headers.release(), line.c_str()));
  }
  // curl adds "Expect: 100-continue" to large bodies; peers do not expect it.
  headers.reset(curl_slist_append(headers.release(), "Expect:"));

  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, appendBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &reply.body);
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, appendHeader);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &reply.headers);
  if (request.timeoutMs > 0) curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, request.timeoutMs);
  if (request.method == "GET") {
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
  } else {
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    // CURLOPT_POSTFIELDS does not copy the data, so request.body must stay unchanged until
    // curl_easy_perform returns; the explicit size lets the body hold NUL bytes.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    // Any other method, such as PUT, keeps the POST body handling and only replaces the verb on
    // the request line.
    if (request.method != "POST") curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  }
  CURLcode rc = curl_easy_perform(c);
  // Status stays 0 when no response arrived; the message prefers curl's detailed error buffer over
  // the generic text for the code.
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &reply.status);
  std::string error = rc == CURLE_OK ? "" : errorText[0] ? errorText : curl_easy_strerror(rc);
  // The reply arrived but its body was cut short: keep what was read.
  if (reply.status > 0 && (rc == CURLE_PARTIAL_FILE || rc == CURLE_RECV_ERROR)) {
    reply.bodyError = error;
    return reply;
  }
  if (rc != CURLE_OK) return Error{error};
  return reply;
}

Status checkRequestUrl(const std::string& url) {
  initCurlOnce();
  std::unique_ptr<CURLU, UrlDeleter> handle(curl_url());
  if (!handle) return Error{"curl_url failed"};
  CURLUcode rc = curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), 0);
  if (rc != CURLUE_OK) return Error{"parse \"" + url + "\": " + curl_url_strerror(rc)};
  return Status::Ok();
}

std::string urlQueryEscape(const std::string& text) {
  initCurlOnce();
  char* escaped = curl_easy_escape(nullptr, text.c_str(), static_cast<int>(text.size()));
  std::string encoded = escaped ? escaped : "";
  curl_free(escaped);
  // curl writes a space as %20; a query component writes it as "+".
  std::string out;
  for (size_t i = 0; i < encoded.size(); i++) {
    // curl escapes '%' itself as %25, so any "%20" left here stands for a space: "a b&c" becomes
    // "a%20b%26c" and then "a+b%26c".
    if (encoded.compare(i, 3, "%20") == 0) {
      out += '+';
      i += 2;
    } else {
      out += encoded[i];
    }
  }
  return out;
}
