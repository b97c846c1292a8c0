// A remote service stand-in: a real cpp-httplib server on 127.0.0.1 that
// records every request (raw body included) and answers through a handler
// the test sets.
#pragma once

#include <httplib.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

struct RecordedRequest {
  std::string method;
  std::string path;
  httplib::Params params;
  httplib::Headers headers;
  std::string body;
  std::chrono::steady_clock::time_point arrived;

  std::string header(const std::string& name) const {
    auto it = headers.find(name);
    return it == headers.end() ? "" : it->second;
  }
};

class FakeService {
 public:
  using Reply = std::function<void(const RecordedRequest&, httplib::Response&)>;

  explicit FakeService(Reply reply) : m_reply(std::move(reply)) {
    // cpp-httplib parses multipart bodies itself, and the fake records the
    // bytes as sent: the content type is hidden from it until the body is read.
    m_server.set_pre_routing_handler([](const httplib::Request& req, httplib::Response&) {
      auto& headers = const_cast<httplib::Headers&>(req.headers);
      auto type = headers.find("Content-Type");
      if (type != headers.end()) {
        headers.emplace(kHiddenType, type->second);
        headers.erase(type);
      }
      return httplib::Server::HandlerResponse::Unhandled;
    });
    m_server.Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
      httplib::Request restored = req;
      auto hidden = restored.headers.find(kHiddenType);
      if (hidden != restored.headers.end()) {
        restored.headers.emplace("Content-Type", hidden->second);
        restored.headers.erase(hidden);
      }
      answer(restored, req.body, res);
    });
    m_server.Get(".*", [this](const httplib::Request& req, httplib::Response& res) { answer(req, "", res); });
    port = m_server.bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    // stop() only ends a loop that has started.
    while (!m_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~FakeService() {
    m_server.stop();
    m_thread.join();
  }

  std::string url(const std::string& path = "") const { return "http://127.0.0.1:" + std::to_string(port) + path; }

  std::vector<RecordedRequest> requests() {
    std::lock_guard lock(m_mutex);
    return m_requests;
  }

  void setReply(Reply reply) {
    std::lock_guard lock(m_mutex);
    m_reply = std::move(reply);
  }

  int port = 0;

 private:
  static constexpr const char* kHiddenType = "X-Fake-Content-Type";

  void answer(const httplib::Request& req, std::string body, httplib::Response& res) {
    RecordedRequest recorded{req.method,  req.path,        req.params,
                             req.headers, std::move(body), std::chrono::steady_clock::now()};
    Reply reply;
    {
      std::lock_guard lock(m_mutex);
      m_requests.push_back(recorded);
      reply = m_reply;
    }
    reply(recorded, res);
  }

  httplib::Server m_server;
  std::thread m_thread;
  std::mutex m_mutex;
  Reply m_reply;
  std::vector<RecordedRequest> m_requests;
};

// One part of a multipart/form-data body: its header block and content.
struct FormPart {
  std::string headers;  // header lines, each ending in CR LF
  std::string content;
};

// Splits a body framed with boundary; empty when the framing is wrong.
inline std::vector<FormPart> splitMultipart(const std::string& body, const std::string& boundary) {
  std::vector<FormPart> parts;
  const std::string open = "--" + boundary + "\r\n", next = "\r\n--" + boundary;
  if (body.rfind(open, 0) != 0 || body.size() < next.size() + 4 ||
      body.compare(body.size() - next.size() - 4, std::string::npos, next + "--\r\n") != 0)
    return {};
  size_t pos = open.size();
  for (;;) {
    size_t blank = body.find("\r\n\r\n", pos);
    size_t end = body.find(next, blank);
    if (blank == std::string::npos || end == std::string::npos) return {};
    parts.push_back({body.substr(pos, blank + 2 - pos), body.substr(blank + 4, end - blank - 4)});
    pos = end + next.size();
    if (body.compare(pos, 2, "--") == 0) return parts;
    pos += 2;  // CR LF after the boundary
  }
}

// The lines of an NDJSON body, each parsed.
inline std::vector<nlohmann::ordered_json> streamEvents(const std::string& body) {
  std::vector<nlohmann::ordered_json> events;
  size_t start = 0;
  for (size_t nl; (nl = body.find('\n', start)) != std::string::npos; start = nl + 1)
    events.push_back(nlohmann::ordered_json::parse(body.substr(start, nl - start)));
  return events;
}
