/*
 * Keeps one running copy per data folder. A new copy calls focusExistingInstance, which reads the
 * pid and port from the lock file, checks that the process exists and asks it over loopback HTTP
 * to take focus. Any failure deletes the file and answers false, after which writeLockFile records
 * the new copy's own pid and port.
 */
#include "shell/lock.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "shell/http_client.h"

std::atomic<uintptr_t> mainWindowHandle{0};

namespace {

std::string trim(std::string_view s) {
  auto first = s.find_first_not_of(" \t\r\n\v\f");
  if (first == std::string_view::npos) return "";
  auto last = s.find_last_not_of(" \t\r\n\v\f");
  return std::string(s.substr(first, last - first + 1));
}

bool parseInt(const std::string& text, long long& out) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  // Accepts one leading '+'; from_chars rejects spaces and trailing text, and an empty string
  // fails.
  if (begin != end && *begin == '+') ++begin;
  auto [ptr, ec] = std::from_chars(begin, end, out);
  return ec == std::errc() && ptr == end && begin != end;
}

bool processAlive(long long pid) {
  if (pid <= 0 || pid > INT32_MAX) return false;
  // Signal 0 only tests whether the process exists; EPERM means it exists but belongs to another
  // user.
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

std::string lockFilePath(const std::string& dataDir) {
  return (std::filesystem::path(dataDir) / ".vazazezuriduz.lock").string();
}

bool focusExistingInstance(const std::string& dataDir) {
  std::ifstream in(lockFilePath(dataDir), std::ios::binary);
  if (!in) return false;
  std::stringstream buffer;
  buffer << in.rdbuf();
  in.close();

  std::string text = trim(buffer.str());
  auto newline = text.find('\n');
  // After trimming, a well-formed file "123\n8080\n" becomes "123\n8080", with exactly one line
  // break.
  if (newline == std::string::npos || text.find('\n', newline + 1) != std::string::npos) {
    removeLockFile(dataDir);
    return false;
  }
  long long pid = 0, port = 0;
  if (!parseInt(trim(text.substr(0, newline)), pid) || !parseInt(trim(text.substr(newline + 1)), port) ||
      !processAlive(pid)) {
    removeLockFile(dataDir);
    return false;
  }
  HttpRequest probe;
  probe.method = "POST";
  probe.url = "http://127.0.0.1:" + std::to_string(port) + "/api/focus";
  probe.headers = {{"Content-Type", "application/json"}};
  // A short limit keeps startup from waiting long on a copy that holds the port but does not
  // answer.
  probe.timeoutMs = 1500;
  auto reply = httpSend(probe);
  if (!reply || reply->status != 200) {
    removeLockFile(dataDir);
    return false;
  }
  return true;
}

Status writeLockFile(const std::string& dataDir, int port) {
  std::string path = lockFilePath(dataDir);
  std::string text = std::to_string(::getpid()) + "\n" + std::to_string(port) + "\n";
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return Error{"open " + path + ": " + std::strerror(errno)};
  bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  // errno is saved before close(), which may overwrite it.
  int writeErr = errno;
  ::close(fd);
  if (!ok) return Error{"write " + path + ": " + std::strerror(writeErr)};
  return Status::Ok();
}

void removeLockFile(const std::string& dataDir) { ::unlink(lockFilePath(dataDir).c_str()); }

void FocusEndpoint(const httplib::Request&, httplib::Response& res, Services& services) {
  // A handle of 0 means no window exists yet, so only the status is set.
  if (uintptr_t handle = mainWindowHandle.load()) services.window.restoreAndFocus(handle);
  res.status = 200;
}
