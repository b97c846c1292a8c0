#include "shell/server.h"

#include <csignal>

#include "shell/request_guard.h"

namespace {
// A dialog blocks its request and a stream holds its worker for the whole job,
// while the web view keeps several keep-alive connections open.
constexpr size_t kWorkers = 64;
}  // namespace

AppServer::AppServer(const Router& router) {
  // cpp-httplib writes without MSG_NOSIGNAL: a page that goes away while its
  // reply is written must not end the program.
  std::signal(SIGPIPE, SIG_IGN);
  m_server.new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
  // Replies go out as several small writes (headers, body, stream events);
  // without this, Nagle's algorithm holds each reply for a delayed ACK.
  m_server.set_tcp_nodelay(true);
  // Every method and path goes to the route table. cpp-httplib reads the
  // request body only for its own routes (its pre-routing hook runs before
  // the body is read), so one match-everything route per method stands in.
  auto dispatch = [this, &router](const httplib::Request& req, httplib::Response& res) {
    if (!loopbackRequestAllowed(req, m_port)) {
      res.status = 403;
      res.set_content("Forbidden\n", "text/plain; charset=utf-8");
      return;
    }
    router.dispatch(req, res);
  };
  const char* everything = ".*";
  m_server.Get(everything, dispatch);
  m_server.Post(everything, dispatch);
  m_server.Put(everything, dispatch);
  m_server.Patch(everything, dispatch);
  m_server.Delete(everything, dispatch);
  m_server.Options(everything, dispatch);
}

AppServer::~AppServer() {
  if (m_thread.joinable()) {
    m_server.stop();
    m_thread.join();
  }
}

int AppServer::bindAnyPort(const std::string& host) {
  m_port = m_server.bind_to_any_port(host);
  return m_port;
}

void AppServer::serveInBackground(std::function<void()> onError) {
  m_thread = std::thread([this, onError = std::move(onError), finished = m_finished] {
    bool ok = m_server.listen_after_bind();
    finished->store(true);
    if (!ok && !m_stopping && onError) onError();
  });
}

bool AppServer::shutdown(std::chrono::milliseconds grace) {
  m_stopping = true;
  m_server.stop();
  auto deadline = std::chrono::steady_clock::now() + grace;
  while (!m_finished->load() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (m_finished->load()) {
    m_thread.join();
    return true;
  }
  // Requests are still running: leave the thread to the process's end.
  m_thread.detach();
  return false;
}
