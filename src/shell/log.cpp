/*
 * Writes timestamped log lines to one shared descriptor, standard error until setupFileLogging
 * swaps in the opened file. A mutex guards both the swap and each write, so lines from different
 * threads never interleave.
 */
#include "shell/log.h"

#include <fcntl.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <mutex>

namespace {
std::mutex logMutex;
int logFd = STDERR_FILENO;
}  // namespace

void setupFileLogging(const std::string& folder) {
  int fd = ::open((std::filesystem::path(folder) / "debug.log").c_str(),
                  O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  std::lock_guard lock(logMutex);
  logFd = fd;
}

void logLine(std::string_view file, int line, std::string_view message) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y/%m/%d %H:%M:%S ", &local);
  auto slash = file.find_last_of("/\\");
  if (slash != std::string_view::npos) file.remove_prefix(slash + 1);

  std::string text = stamp;
  text.append(file).append(":").append(std::to_string(line)).append(": ").append(message);
  if (text.empty() || text.back() != '\n') text.push_back('\n');

  std::lock_guard lock(logMutex);
  // write() may take only part of the line; the loop resends the rest and gives up on an error or
  // a zero write.
  for (size_t done = 0; done < text.size();) {
    ssize_t n = ::write(logFd, text.data() + done, text.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
}
