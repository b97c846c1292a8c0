// Download throughput of a shared 5 MB file, measured with wrk on loopback,
// side by side with nginx serving the same file from disk. Run through
// bench/mobile_download.sh, which installs wrk and nginx.
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "tools/mobile/share_server.h"

namespace {

// 5 << 20 is 5,242,880 bytes; the MB/s counter divides by 1 << 20, so it counts MiB.
constexpr size_t kFileSize = 5 << 20;
// Two threads and eight connections for five seconds; runWrk reports five seconds as each
// iteration's time, so the two must change together.
const char* const kWrkArgs = "-t2 -c8 -d5s";

std::filesystem::path benchDir() {
  // The lambda runs once per process, so every call returns the same folder, named with this
  // process's pid.
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("vz-mobile-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

std::string fileContent() { return std::string(kFileSize, 'x'); }

// Binding port 0 lets the kernel choose an unused loopback port, getsockname reads which one, and
// closing the socket releases it for the server about to listen there.
int freePort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

// Runs wrk against url and reports its requests and bytes per second.
void runWrk(benchmark::State& state, const std::string& url) {
  std::string command = std::string("wrk ") + kWrkArgs + " " + url + " 2>&1";
  for (auto _ : state) {
    std::unique_ptr<FILE, int (*)(FILE*)> out(::popen(command.c_str(), "r"), ::pclose);
    if (!out) {
      state.SkipWithError("wrk did not start");
      return;
    }
    double requests = 0;
    long errors = 0;
    char line[512];
    // A line that matches neither pattern leaves both values as they were, so output with no
    // Requests/sec line ends with zero requests.
    while (std::fgets(line, sizeof line, out.get())) {
      std::sscanf(line, "Requests/sec: %lf", &requests);
      std::sscanf(line, "  Non-2xx or 3xx responses: %ld", &errors);
    }
    if (requests == 0 || errors) {
      state.SkipWithError("wrk reported no successful requests");
      return;
    }
    // With -d5s each wrk run lasts five seconds, and that is reported as the iteration's time.
    state.SetIterationTime(5.0);
    state.counters["req/s"] = requests;
    // For example 100 req/s of the 5 MiB file gives 100 * 5,242,880 / 1,048,576 = 500 MB/s.
    state.counters["MB/s"] = requests * kFileSize / (1 << 20);
  }
}

void BM_ShareDownload5MB(benchmark::State& state) {
  auto share = activeShare::start(freePort(), "benchTok", {{fileContent(), "ad.html"}});
  if (!share) {
    state.SkipWithError(share.error().c_str());
    return;
  }
  runWrk(state, "http://127.0.0.1:" + std::to_string((*share)->port()) + "/s/benchTok/file/0");
}

void BM_NginxDownload5MB(benchmark::State& state) {
  const auto dir = benchDir();
  std::ofstream(dir / "ad.html", std::ios::binary) << fileContent();
  const int port = freePort();
  // daemon off keeps nginx in the forked child, so the SIGTERM and waitpid below reach the server
  // itself; sendfile serves the file straight from disk.
  std::ofstream(dir / "nginx.conf") << "daemon off;\nworker_processes auto;\npid " << (dir / "nginx.pid").string()
                                    << ";\nerror_log " << (dir / "error.log").string()
                                    << ";\nevents {}\nhttp {\n  access_log off;\n  sendfile on;\n"
                                    << "  server {\n    listen 127.0.0.1:" << port << ";\n    root " << dir.string()
                                    << ";\n  }\n}\n";
  pid_t nginx = ::fork();
  if (nginx == 0) {
    ::execlp("nginx", "nginx", "-q", "-p", dir.c_str(), "-e", (dir / "error.log").c_str(), "-c",
             (dir / "nginx.conf").c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // wrk starts only after a fixed half-second wait for nginx to begin listening.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  runWrk(state, "http://127.0.0.1:" + std::to_string(port) + "/ad.html");
  ::kill(nginx, SIGTERM);
  ::waitpid(nginx, nullptr, 0);
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}

}  // namespace

// Each runs once, and the reported time is the five seconds set in runWrk, so the counters carry
// the results.
BENCHMARK(BM_ShareDownload5MB)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_NginxDownload5MB)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
