#include "tools/mobile/share_server.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/random.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

#include "shell/router.h"

namespace {

constexpr auto kShutdownGrace = std::chrono::seconds(2);
// The share has no time limits of its own: a phone on a slow network is
// never cut off mid-download. Idle keep-alive connections still end after
// cpp-httplib's keep-alive timeout, so they cannot hold the workers.
constexpr time_t kNoWriteLimitSeconds = 24 * 60 * 60;

void writeShared(httplib::Response& res, const std::shared_ptr<const shareContent>& share, const std::string& bytes,
                 const char* contentType) {
  res.set_header("Cache-Control", "no-store");
  if (bytes.empty()) {
    res.set_content(std::string(), contentType);
    return;
  }
  // Straight from the share's memory; the provider keeps the share alive
  // while a transfer runs past a shutdown.
  res.set_content_provider(bytes.size(), contentType,
                           [share, &bytes](size_t offset, size_t length, httplib::DataSink& sink) {
                             return sink.write(bytes.data() + offset, length);
                           });
}

std::mutex shareMutex;
std::unique_ptr<activeShare> currentShare;  // guarded by shareMutex

std::mutex lanSourceMutex;
LanIPSource lanSource;  // guarded by lanSourceMutex; empty means getLanIPs

}  // namespace

std::function<void(const httplib::Request&, httplib::Response&)> shareHandler(
    std::shared_ptr<const shareContent> share) {
  return [share](const httplib::Request& req, httplib::Response& res) {
    shareTarget target = resolveShareTarget(req.method, req.path, share->prefix, share->files.size());
    switch (target.kind) {
      case shareTarget::NotFound:
        writeNotFound(res);
        return;
      case shareTarget::Chooser:
        writeShared(res, share, share->chooser, "text/html; charset=utf-8");
        return;
      case shareTarget::View:
        writeShared(res, share, share->files[target.index].buf, "text/html; charset=utf-8");
        return;
      case shareTarget::Download: {
        const sharedFile& file = share->files[target.index];
        res.set_header("Content-Disposition", "attachment; filename=\"" + safeFilename(file.filename) + "\"");
        writeShared(res, share, file.buf, "application/octet-stream");
        return;
      }
    }
  };
}

Result<std::unique_ptr<activeShare>> activeShare::start(int64_t port, const std::string& token,
                                                        std::vector<sharedFile> files) {
  if (port < 0 || port > 65535) return Error{"listen tcp: address " + std::to_string(port) + ": invalid port"};
  const std::string address = "0.0.0.0:" + std::to_string(port);

  auto content = std::make_shared<shareContent>();
  content->prefix = "/s/" + token;
  content->chooser = chooserPage(files);
  content->files = std::move(files);

  auto server = std::make_shared<httplib::Server>();
  // SO_REUSEADDR only: the port is ours alone while the share runs (the
  // library's default would let another socket share it).
  server->set_socket_options([](socket_t sock) {
    int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
  });
  server->set_write_timeout(kNoWriteLimitSeconds, 0);
  auto handler = shareHandler(content);
  server->Get(".*", handler);
  server->Post(".*", handler);
  server->Put(".*", handler);
  server->Patch(".*", handler);
  server->Delete(".*", handler);
  server->Options(".*", handler);

  errno = 0;
  int bound = port == 0 ? server->bind_to_any_port("0.0.0.0")
                        : (server->bind_to_port("0.0.0.0", static_cast<int>(port)) ? static_cast<int>(port) : -1);
  if (bound < 0) {
    int err = errno;
    return Error{"listen tcp " + address + ": " +
                 (err ? std::generic_category().message(err) : std::string("cannot listen"))};
  }

  std::promise<void> served;
  std::shared_future<void> finished = served.get_future().share();
  // The thread owns the server, so a transfer left running by a shutdown
  // keeps it alive until the transfer ends.
  std::thread([server, served = std::move(served)]() mutable {
    server->listen_after_bind();
    served.set_value();
  }).detach();
  // stop() only reaches a server that has begun serving.
  while (!server->is_running()) {
    if (finished.wait_for(std::chrono::milliseconds(1)) == std::future_status::ready)
      return Error{"listen tcp " + address + ": the server did not start"};
  }

  std::unique_ptr<activeShare> share(new activeShare());
  share->m_server = std::move(server);
  share->m_finished = std::move(finished);
  share->m_port = bound;
  return share;
}

activeShare::~activeShare() { shutdown(kShutdownGrace); }

void activeShare::shutdown(std::chrono::milliseconds grace) {
  if (m_stopped) return;
  m_stopped = true;
  m_server->stop();
  (void)m_finished.wait_for(grace);
}

void stopActiveShare() {
  std::lock_guard lock(shareMutex);
  currentShare.reset();  // the destructor shuts the share down
}

void storeActiveShare(std::unique_ptr<activeShare> share) {
  std::lock_guard lock(shareMutex);
  currentShare = std::move(share);
}

Result<std::string> makeShareToken() {
  std::array<uint8_t, 6> bytes{};
  size_t filled = 0;
  while (filled < bytes.size()) {
    ssize_t n = ::getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Error{"getrandom: " + std::generic_category().message(errno)};
    }
    filled += static_cast<size_t>(n);
  }
  return shareTokenText(bytes);
}

std::vector<lanIP> getLanIPs() {
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return {};
  std::unique_ptr<ifaddrs, decltype(&::freeifaddrs)> owned(list, ::freeifaddrs);

  // getifaddrs lists every link first (in the system's order), then the
  // addresses; group the addresses under their links.
  std::vector<netInterface> interfaces;
  for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
    if (!entry->ifa_name) continue;
    // An IPv4 address with a label ("eth0:1") belongs to its link ("eth0");
    // link names cannot contain ":".
    std::string name = entry->ifa_name;
    name = name.substr(0, name.find(':'));
    netInterface* iface = nullptr;
    for (auto& known : interfaces)
      if (known.name == name) iface = &known;
    if (!iface) {
      interfaces.push_back({name, (entry->ifa_flags & IFF_UP) != 0, (entry->ifa_flags & IFF_LOOPBACK) != 0, {}});
      iface = &interfaces.back();
    }
    if (!entry->ifa_addr) continue;
    if (entry->ifa_addr->sa_family == AF_INET) {
      const auto* sin = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
      std::array<uint8_t, 4> octets{};
      std::memcpy(octets.data(), &sin->sin_addr.s_addr, octets.size());
      iface->addresses.push_back({octets});
    } else if (entry->ifa_addr->sa_family == AF_INET6) {
      iface->addresses.push_back({std::nullopt});
    }
  }
  return filterLanIPs(interfaces);
}

void setLanIPSource(LanIPSource source) {
  std::lock_guard lock(lanSourceMutex);
  lanSource = std::move(source);
}

std::vector<lanIP> shareLanIPs() {
  LanIPSource source;
  {
    std::lock_guard lock(lanSourceMutex);
    source = lanSource;
  }
  return source ? source() : getLanIPs();
}
