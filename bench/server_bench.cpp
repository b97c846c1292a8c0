// The shell's cost per page: rendering the layout, and a whole GET over
// loopback with keep-alive. Run: ./dev bench --benchmark_filter=Shell
#include <benchmark/benchmark.h>

#include "testing/test_app.h"
#include "shell/layout.h"

static void BM_ShellPageRender(benchmark::State& state) {
  TempDir dir;
  SettingsStore settings(dir.path().string());
  std::string body(4096, 'x');
  for (auto _ : state) benchmark::DoNotOptimize(Page(settings, "/mraid", "MRAID Checker", body));
}
BENCHMARK(BM_ShellPageRender);

static void BM_ShellHomeRoundTrip(benchmark::State& state) {
  TestApp app;
  httplib::Client client("127.0.0.1", app.port);
  client.set_keep_alive(true);
  for (auto _ : state) {
    auto res = client.Get("/");
    if (!res || res->status != 200) state.SkipWithError("request failed");
  }
}
BENCHMARK(BM_ShellHomeRoundTrip)->UseRealTime();
