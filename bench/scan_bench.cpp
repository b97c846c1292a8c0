// Scanner throughput over generated playable-ad pages: mostly base64 data
// inside scripts, some minified JavaScript, inline images and fonts, and a
// few MRAID calls. Run: ./build/benchmarks --benchmark_filter='Mraid|Base64|Scan'
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>

#include "shell/json.h"
#include "testing/test_app.h"
#include "tools/base64/assets.h"
#include "tools/mraid/rules.h"

namespace {

// Returns length random base64 characters plus "==" padding, so length + 2 bytes.
std::string base64Text(std::mt19937& random, size_t length) {
  static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out(length, 'A');
  for (auto& c : out) c = alphabet[random() % 64];
  return out + "==";
}

std::string identifier(std::mt19937& random) {
  static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_$";
  // One to three characters drawn from the 54 in letters; sizeof letters - 1 leaves out the
  // terminating NUL.
  std::string out(1 + random() % 3, 'a');
  for (auto& c : out) c = letters[random() % (sizeof letters - 1)];
  return out;
}

// One statement of minified JavaScript, as bundlers write it.
std::string minifiedStatement(std::mt19937& random) {
  std::string a = identifier(random), b = identifier(random), c = identifier(random);
  // Six statement shapes; the sixth falls to default.
  switch (random() % 6) {
    case 0:
      return "function " + a + "(" + b + "," + c + "){return " + b + "*" + c + "+" + std::to_string(random() % 999) +
             "}";
    case 1:
      return "var " + a + "=[" + std::to_string(random() % 99) + "," + b + "," + c + "];";
    case 2:
      return "for(var " + a + "=0;" + a + "<" + b + ".length;" + a + "++)" + c + "(" + b + "[" + a + "]);";
    case 3:
      return a + ".prototype." + b + "=function(){this." + c + "=!0;return this};";
    case 4:
      return "if(" + a + "&&" + b + "!==null)" + c + "." + a + "=\"" + b + "\";";
    default:
      return a + "=" + b + "?" + c + ":{x:1,y:\"tex" + a + "\"};";
  }
}

// A page of about size bytes.
std::string playablePage(size_t size) {
  // A fixed seed makes the page for a given size the same on every run.
  std::mt19937 random(42);
  // Three base64 blobs of size / 20 characters each, for a font, a CSS background and an img; for
  // 100 KiB that is 5,120 + 2 bytes each.
  std::string page =
      "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><meta name=\"viewport\" "
      "content=\"width=device-width,initial-scale=1\"><script src=\"mraid.js\"></script><style>@font-face{"
      "font-family:f;src:url(data:font/woff2;base64," +
      base64Text(random, size / 20) + ")}.bg{background:url(\"data:image/png;base64," + base64Text(random, size / 20) +
      "\")}.close-btn{top:0}</style></head><body><img src=\"data:image/png;base64," + base64Text(random, size / 20) +
      "\"><img src=\"logo.png\"><script>";
  page +=
      "function gameReady(){}function gameStart(){}function gameEnd(){}function gameClose(){}"
      "if(typeof mraid!==\"undefined\"){mraid.addEventListener(\"ready\",gameStart);mraid.getState();}"
      "setTimeout(function(){window.mraid&&gameReady()},50);";
  // Filling stops 64 bytes short of size to leave room for the closing text; when the head already
  // comes within 64 bytes of size, nothing is added.
  size_t scriptEnd = size > page.size() + 64 ? size - 64 : page.size();
  // Example: 1 KiB gives 128 characters per data URL, while 100 KiB and above are held at 4096.
  size_t chunk = std::clamp<size_t>(size / 8, 64, 4096);
  // A piece may run past scriptEnd, so a page ends up somewhat over size.
  while (page.size() < scriptEnd) {
    // About three quarters of the script is base64 assets, the rest code.
    if (random() % 4 != 0) {
      page += "var " + identifier(random) + "=\"data:image/png;base64," + base64Text(random, chunk) + "\";";
    } else {
      // A code turn adds twenty statements at once.
      for (int i = 0; i < 20; ++i) page += minifiedStatement(random);
    }
  }
  page += "mraid.open(u);mraid.close();</script></body></html>";
  return page;
}

void BM_CheckMraid(benchmark::State& state) {
  // The page is built before the loop, so only checkMraid is timed; SetBytesProcessed turns that
  // time into bytes per second.
  std::string page = playablePage(static_cast<size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(checkMraid(page, "/ads/unity/index.html"));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(page.size()));
}
// Pages of 1 KiB, 100 KiB, 5 MiB and 10 MiB.
BENCHMARK(BM_CheckMraid)->Arg(1 << 10)->Arg(100 << 10)->Arg(5 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

void BM_FindNonBase64Assets(benchmark::State& state) {
  // Same pages as the MRAID benchmark, since both use seed 42, so the two throughputs compare
  // directly.
  std::string page = playablePage(static_cast<size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(findNonBase64Assets(page));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(page.size()));
}
BENCHMARK(BM_FindNonBase64Assets)
    ->Arg(1 << 10)
    ->Arg(100 << 10)
    ->Arg(5 << 20)
    ->Arg(10 << 20)
    ->Unit(benchmark::kMillisecond);

// One scan request over 1,000 files of range(0) bytes each, through the real
// route table and server on loopback, the reply read to its end.
void BM_ScanEndpoint1000Files(benchmark::State& state, const char* endpoint) {
  TestApp app;
  TempDir dir;
  std::string page = playablePage(static_cast<size_t>(state.range(0)));
  Json files = Json::array();
  // All 1,000 files hold the same page; the JSON lists the values dir.write returns for them.
  for (int i = 0; i < 1000; ++i) files.push_back(dir.write("unity/page" + std::to_string(i) + ".html", page));
  std::string body = Json{{"files", files}}.dump();
  // Files and the request body are made once, outside the loop, so each iteration times a single
  // POST.
  for (auto _ : state) {
    auto res = app.postJSON(endpoint, body);
    // A reply without the "type":"done" marker counts as a failed scan, as does no reply at all.
    if (!res || res->body.find("\"type\":\"done\"") == std::string::npos) state.SkipWithError("scan failed");
  }
  // Every file counts: one iteration over 1,000 pages of 100 KiB reports about 100 MB processed.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 1000 * static_cast<int64_t>(page.size()));
}
// BENCHMARK_CAPTURE passes the endpoint as the extra argument and names the run; three iterations
// timed by wall clock.
BENCHMARK_CAPTURE(BM_ScanEndpoint1000Files, mraid, "/api/mraid/scan")
    ->Arg(1 << 10)
    ->Arg(100 << 10)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_ScanEndpoint1000Files, base64, "/api/base64/scan")
    ->Arg(1 << 10)
    ->Arg(100 << 10)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace
