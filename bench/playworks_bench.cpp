// The Playworks converter on export-sized pages. Run:
//   ./dev bench --benchmark_filter=Playworks
// BM_PlayworksConvertAllNetworks converts a generated 10 MB export for all
// nine networks through the real writers (HTML files and ZIPs in a temp
// folder); BM_PlayworksCatOutputs, in the same run, reads those nine outputs
// with `cat` to /dev/null, the yardstick the conversion is compared with.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>

#include "testing/temp_dir.h"
#include "tools/playworks/convert.h"
#include "tools/playworks/networks.h"
#include "tools/playworks/text_edit.h"
#include "tools/playworks/transform.h"

namespace {

// A Luna-style export of about `size` bytes: most of it inline base64 assets
// and minified runtime code, with the parts the converter rewrites.
std::string generateExport(size_t size) {
  std::mt19937 random(7);
  const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string page =
      "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Hero</title>\n"
      "<script src=\"mraid.js\"></script>\n<script type=\"module\" crossorigin src=\"boot.js\"></script>\n"
      "<script src=\"https://mrdoob.github.io/stats.js/build/stats.min.js\"></script>\n</head>\n"
      "<body onload=\"init()\">\n<script>var Luna={Unity:{Playable:{}}};";
  page.reserve(size + 4096);
  while (page.size() < size) {
    page += "window.assets.push(\"data:image/png;base64,";
    for (int i = 0; i < 4000; ++i) page += alphabet[random() % 64];
    page += "\");function f(a,b){if(a<b){console.error(\"bad\",a);}return a&&b||a>b;}\n";
  }
  page +=
      "</script>\n<script>var t=\"insertYourRemoteDebuggingTokenHere\";</script>\n"
      "<script>Luna.Unity.Playable.InstallFullGame=function(n,i){window.open(n||i)};</script>\n"
      "</body></html>\n";
  return page;
}

const std::string& exportOf(size_t megabytes) {
  static std::string five = generateExport(5u << 20);
  static std::string ten = generateExport(10u << 20);
  return megabytes == 5 ? five : ten;
}

void BM_PlayworksTransform(benchmark::State& state) {
  const std::string& page = exportOf(5);
  std::string code(playworksNetworks()[state.range(0)].Code);
  state.SetLabel(code);
  for (auto _ : state) {
    // As the converter calls it: its own copy of the page, with room to grow.
    std::string copy;
    copy.reserve(page.size() + kEditHeadroom);
    copy = page;
    benchmark::DoNotOptimize(transformPlayworksHTML(std::move(copy), code));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.size()));
}
BENCHMARK(BM_PlayworksTransform)->DenseRange(0, 8)->Unit(benchmark::kMillisecond);

TempDir& outputDir() {
  static TempDir dir;
  return dir;
}

playworksConvertOptions allNetworks() {
  playworksConvertOptions options{"/src/Hero_un.html", (outputDir().path() / "out").string(), "", {}};
  for (const auto& network : playworksNetworks()) options.Networks.emplace_back(network.Code);
  return options;
}

void BM_PlayworksConvertAllNetworks(benchmark::State& state) {
  const std::string& page = exportOf(10);
  auto options = allNetworks();
  for (auto _ : state) {
    playworksSource source(page);
    for (const auto& code : options.Networks) {
      auto written = convertPlayworksNetwork(source, code, options);
      if (!written) state.SkipWithError(written.error().c_str());
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.size() * options.Networks.size()));
}
BENCHMARK(BM_PlayworksConvertAllNetworks)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlayworksCatOutputs(benchmark::State& state) {
  auto options = allNetworks();
  std::string command = "cat";
  playworksSource source(exportOf(10));
  for (const auto& code : options.Networks) {
    auto written = convertPlayworksNetwork(source, code, options);
    if (!written) state.SkipWithError(written.error().c_str());
    command += " '" + *written + "'";
  }
  command += " > /dev/null";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("cat failed");
  }
}
BENCHMARK(BM_PlayworksCatOutputs)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
