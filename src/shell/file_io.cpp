/*
 * Reads and writes whole files through POSIX descriptors, with a small guard closing the
 * descriptor on every return path. Failures become texts built from the operation, the path and
 * errno's message.
 */
#include "shell/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

namespace {

std::string failure(const char* op, const std::string& path, int error) {
  std::string text = std::strerror(error);
  // The message's first letter is lowered, so "No such file or directory" reads "no such file or
  // directory".
  if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
  return std::string(op) + " " + path + ": " + text;
}

struct FileDescriptor {
  int fd;
  ~FileDescriptor() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

Result<std::string> readWholeFile(const std::string& path) {
  // O_CLOEXEC keeps the descriptor out of child processes.
  FileDescriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (file.fd < 0) return Error{failure("open", path, errno)};
  std::string bytes;
  struct stat st {};
  // The size is a hint: the file may change while it is read.
  if (::fstat(file.fd, &st) == 0 && S_ISREG(st.st_mode)) bytes.reserve(static_cast<size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(file.fd, buf, sizeof buf);
    // A read interrupted by a signal is retried.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Error{failure("read", path, errno)};
    if (n == 0) return bytes;
    bytes.append(buf, static_cast<size_t>(n));
  }
}

Status writeWholeFile(const std::string& path, std::string_view bytes) {
  FileDescriptor file{::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)};
  if (file.fd < 0) return Error{failure("open", path, errno)};
  while (!bytes.empty()) {
    ssize_t n = ::write(file.fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Error{failure("write", path, errno)};
    // A short write advances past the bytes written and loops for the rest.
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  // Errors can surface only at close, so its result is reported; fd is set to -1 so the guard does
  // not close it a second time.
  if (::close(file.fd) != 0) {
    int error = errno;
    file.fd = -1;
    return Error{failure("close", path, error)};
  }
  file.fd = -1;
  return Status::Ok();
}
