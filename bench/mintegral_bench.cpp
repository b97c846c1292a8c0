// Loading a 5 MB Mintegral ZIP (one index.html of base64 assets plus 20
// small files) next to `unzip -p` of the same archive, time and peak memory.
//
//   ./build/benchmarks --benchmark_filter=Mintegral
//
// peak_kb: for the load, how far the peak resident set of a forked child
// rises over its size at the fork; for unzip, the whole process's peak.
// The load's CPU time is this process's own; unzip runs in a child, so
// compare wall times (Time) between the two.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "../tests/testing/zip_writer.h"
#include "tools/mintegral/loader.h"

extern char** environ;

namespace {

std::string base64Noise(size_t bytes, std::mt19937& rng) {
  static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out(bytes, 'A');
  for (auto& c : out) c = alphabet[rng() % 64];
  return out;
}

const std::string& benchZip() {
  static const std::string path = [] {
    std::mt19937 rng(42);
    std::string page = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body>";
    for (int i = 0; i < 13; ++i) page += "<img src=\"data:image/png;base64," + base64Noise(490 * 1024, rng) + "\">";
    page += "<script>function gameStart(){} gameEnd(); window.install();</script></body></html>";
    std::vector<ZipItem> items{{"index.html", page}};
    for (int i = 0; i < 20; ++i) items.push_back({"assets/f" + std::to_string(i) + ".txt", base64Noise(2048, rng)});
    std::string p = (std::filesystem::temp_directory_path() / "mintegral-bench.zip").string();
    writeZip(p, items);
    return p;
  }();
  return path;
}

// A field of /proc/self/status in KB ("VmHWM:", "VmRSS:").
long statusKb(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(field.size()));
  return 0;
}

// Peak growth of a child that loads the ZIP once.
long loadPeakKb(const std::string& path) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    // Hand back the free heap pages shared with the parent, so the load's
    // allocations show as growth, then reset the peak to the current size.
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    long before = statusKb("VmRSS:");
    auto payload = loadMintegralZip(path);
    long grown = payload.ok() ? statusKb("VmHWM:") - before : -1;
    (void)!write(fds[1], &grown, sizeof grown);
    _exit(0);
  }
  close(fds[1]);
  long grown = -1;
  (void)!read(fds[0], &grown, sizeof grown);
  close(fds[0]);
  waitpid(pid, nullptr, 0);
  return grown;
}

// Runs `unzip -p path` with its output thrown away; answers whether it ran.
bool runUnzip(const std::string& path) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  const char* argv[] = {"unzip", "-p", path.c_str(), nullptr};
  pid_t pid;
  int rc = posix_spawnp(&pid, "unzip", &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  return rc == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// unzip's own peak in KB, as GNU time reports it (-1 without /usr/bin/time).
// A child's ru_maxrss cannot be used directly: an exec keeps the peak of the
// process it replaced, and that would be this benchmark's.
long unzipPeakKb(const std::string& path) {
  std::string command = "/usr/bin/time -f %M unzip -p '" + path + "' 2>&1 >/dev/null";
  FILE* out = popen(command.c_str(), "r");
  if (!out) return -1;
  long kb = -1;
  if (fscanf(out, "%ld", &kb) != 1) kb = -1;
  pclose(out);
  return kb;
}

void BM_MintegralLoad(benchmark::State& state) {
  const auto& path = benchZip();
  for (auto _ : state) {
    auto payload = loadMintegralZip(path);
    if (!payload.ok()) state.SkipWithError(payload.error().c_str());
    benchmark::DoNotOptimize(payload);
  }
  state.counters["zip_kb"] = static_cast<double>(std::filesystem::file_size(path) / 1024);
  state.counters["peak_kb"] = static_cast<double>(loadPeakKb(path));
}
BENCHMARK(BM_MintegralLoad)->Unit(benchmark::kMillisecond);

void BM_MintegralUnzipPipe(benchmark::State& state) {
  const auto& path = benchZip();
  for (auto _ : state) {
    if (!runUnzip(path)) state.SkipWithError("unzip -p failed");
  }
  state.counters["peak_kb"] = static_cast<double>(unzipPeakKb(path));
}
BENCHMARK(BM_MintegralUnzipPipe)->Unit(benchmark::kMillisecond);

}  // namespace
