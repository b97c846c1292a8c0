// The MRAID and Base64 scan streams and pickers over real HTTP, on files in
// a temporary folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "shell/json.h"
#include "testing/test_app.h"

namespace {

// Splits the NDJSON body into events, one per newline-terminated line, and expects a 200 answer.
std::vector<Json> events(const httplib::Result& res) {
  std::vector<Json> out;
  EXPECT_TRUE(res);
  if (!res) return out;
  EXPECT_EQ(res->status, 200);
  std::string body = res->body;
  for (size_t start = 0; start < body.size();) {
    size_t end = body.find('\n', start);
    out.push_back(Json::parse(body.substr(start, end - start)));
    start = end + 1;
  }
  return out;
}

// Keeps the status messages in stream order and drops other event types.
std::vector<std::string> statusMessages(const std::vector<Json>& evs) {
  std::vector<std::string> out;
  for (const auto& e : evs)
    if (e["type"] == "status") out.push_back(e["message"]);
  return out;
}

std::string filesBody(const std::vector<std::string>& files) { return Json{{"files", files}}.dump(); }

// A page with a viewport meta tag but no mraid.js reference, so each scan of it reports the
// missing script.
const std::string plainPage = "<html><head><meta name='viewport' content='x'></head><body>Hi</body></html>";

}  // namespace

// In folder mode only HTML files under a network-named folder are scanned; other HTML files count
// as skipped, and non-HTML files are ignored.
TEST(MraidScan, FolderKeepsNetworkFoldersAndCountsTheRest) {
  TestApp app;
  TempDir ads;
  ads.write("unity/b/index.html", plainPage);
  // Folder names match regardless of case, so "unity" and "Unity" both count.
  ads.write("Unity/a.htm", plainPage);
  ads.write("web/game_al.html", plainPage);
  ads.write("web/readme.txt", "x");
  std::string root = ads.path().string();

  auto evs = events(app.postJSON("/api/mraid/scan", Json{{"folder", root}}.dump()));
  ASSERT_EQ(evs.size(), 3u);
  // Byte order puts "Unity/a.htm" before "unity/b/index.html"; status lines show only the file
  // name, while results use the path relative to the root.
  EXPECT_EQ(statusMessages(evs), (std::vector<std::string>{"Scanning 1/2 a.htm", "Scanning 2/2 index.html"}));
  const Json& done = evs.back();
  EXPECT_EQ(done["type"], "done");
  EXPECT_EQ(done["skipped"], 1);
  EXPECT_EQ(done["skippedReason"], "HTML file(s) outside AppLovin/ironSource/Unity folders.");
  ASSERT_EQ(done["results"].size(), 2u);
  EXPECT_EQ(done["results"][0]["file"], "Unity/a.htm");
  EXPECT_EQ(done["results"][1]["file"], "unity/b/index.html");
  EXPECT_EQ(done["results"][1]["ok"], false);
  EXPECT_EQ(done["results"][1]["issues"][0]["id"], "mraid-js-missing");
  // An issue with no line number leaves the key out entirely.
  EXPECT_FALSE(done["results"][1]["issues"][0].contains("line"));
  // The wire form: sorted event keys, issue fields in record order.
  auto res = app.postJSON("/api/mraid/scan", Json{{"folder", root}}.dump());
  EXPECT_EQ(res->get_header_value("Content-Type"), "application/x-ndjson; charset=utf-8");
  // Event keys are sorted while issue fields keep the order id, severity, title, detail.
  EXPECT_NE(res->body.find(R"({"results":[{"file":"Unity/a.htm","ok":false,"issues":[{"id":"mraid-js-missing",)"
                           R"("severity":"requirement","title":"mraid.js reference not found","detail":)"),
            std::string::npos);
  EXPECT_NE(res->body.find(R"(,"skipped":1,"skippedReason":"HTML file(s) outside AppLovin/ironSource/Unity )"
                           R"(folders.","type":"done"}
)"),
            std::string::npos);

  // Only non-network HTML files: one error with the count.
  TempDir web;
  web.write("a.html", plainPage);
  // "unity2" is not a network folder name, so both files are skipped and the scan ends in a single
  // error event carrying the count.
  web.write("sub/unity2/b.html", plainPage);
  evs = events(app.postJSON("/api/mraid/scan", Json{{"folder", web.path().string()}}.dump()));
  ASSERT_EQ(evs.size(), 1u);
  EXPECT_EQ(evs[0], Json::parse(R"({"message":"No AppLovin, ironSource, or Unity folder HTML files were found.",)"
                                R"("results":[],"skipped":2,"skippedReason":"HTML file(s) outside )"
                                R"(AppLovin/ironSource/Unity folders.","type":"error"})"));
}

// Explicit files take precedence over the folder and are not limited to network folders.
TEST(MraidScan, FilesWinOverFolderAndMissingOnesAreSkipped) {
  TestApp app;
  TempDir dir;
  // Angle brackets in the name pass through unchanged into both status and result.
  std::string a = dir.write("x/a<b>.html", "<script>mraid.resize(1)</script>");
  std::string gone = (dir.path() / "x/gone.html").string();
  std::string folder = dir.write("x/folder.html/keep", "");
  folder = (dir.path() / "x/folder.html").string();

  // The missing file is skipped and counted, while the folder named like an HTML file gets a
  // status line but no result.
  auto evs = events(app.postJSON("/api/mraid/scan", Json{{"files", {a, gone, folder}}, {"folder", "/nowhere"}}.dump()));
  EXPECT_EQ(statusMessages(evs), (std::vector<std::string>{"Scanning 1/2 a<b>.html", "Scanning 2/2 folder.html"}));
  const Json& done = evs.back();
  EXPECT_EQ(done["skipped"], 1);
  EXPECT_EQ(done["skippedReason"], "missing file(s).");
  ASSERT_EQ(done["results"].size(), 1u);  // the folder could not be read
  EXPECT_EQ(done["results"][0]["file"], "a<b>.html");
  bool resizeLine = false;
  for (const auto& issue : done["results"][0]["issues"])
    if (issue["id"] == "resize-properties") resizeLine = issue["line"] == 1;
  EXPECT_TRUE(resizeLine);

  // When no selected file exists the scan ends in an error rather than an empty done.
  evs = events(app.postJSON("/api/mraid/scan", filesBody({gone})));
  ASSERT_EQ(evs.size(), 1u);
  EXPECT_EQ(evs[0], Json::parse(R"({"message":"No selected HTML files were found.","results":[],"skipped":1,)"
                                R"("skippedReason":"missing file(s).","type":"error"})"));
}

// Bad input still answers 200 with a single error line; MRAID errors carry an empty results array,
// Base64 errors do not.
TEST(Scanners, BadInputAnswersErrorEvents) {
  TestApp app;
  struct Case {
    std::string path, body, line;
  } cases[] = {
      {"/api/mraid/scan", "{", R"({"message":"unexpected end of JSON input","results":[],"type":"error"})"},
      {"/api/mraid/scan", R"({"files":"a.html"})", ""},
      {"/api/mraid/scan", "{}", R"({"message":"Pick a folder or files first","results":[],"type":"error"})"},
      {"/api/mraid/scan", R"({"folder":"/no/such/folder"})",
       R"({"message":"Pick a folder or files first","results":[],"type":"error"})"},
      {"/api/base64/scan", "{", R"({"message":"unexpected end of JSON input","type":"error"})"},
      {"/api/base64/scan", R"({"folder":""})", R"({"message":"Pick a folder or files first","type":"error"})"},
  };
  // An empty expected line only requires an error whose message mentions "files", the field sent
  // with the wrong type.
  for (const auto& c : cases) {
    auto res = app.postJSON(c.path, c.body);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    if (!c.line.empty()) {
      EXPECT_EQ(res->body, c.line + "\n") << c.path << " " << c.body;
    } else {
      auto evs = events(res);
      ASSERT_EQ(evs.size(), 1u);
      EXPECT_EQ(evs[0]["type"], "error");
      EXPECT_NE(evs[0]["message"].get<std::string>().find("files"), std::string::npos);
      EXPECT_EQ(evs[0]["results"], Json::array());
    }
  }
}

// The Base64 scan lists asset references that are not data URIs.
TEST(Base64Scan, FolderAndFiles) {
  TestApp app;
  TempDir dir;
  std::string a = dir.write("site/a.html", "<img src='logo.png'><img src=\"data:image/png;base64,AAA=\">");
  // Invalid UTF-8 and a NUL byte are scanned as they are.
  std::string b = dir.write("site/sub/b.htm", std::string("<p>\xff\x00 <img src='\xff.png'></p>", 27));
  // node_modules is left out of folder scans.
  dir.write("site/node_modules/c.html", "<img src='x.png'>");

  auto evs = events(app.postJSON("/api/base64/scan", Json{{"folder", (dir.path() / "site").string()}}.dump()));
  EXPECT_EQ(statusMessages(evs), (std::vector<std::string>{"Scanning 1/2 a.html", "Scanning 2/2 b.htm"}));
  // The data: image in a.html is not listed, and the invalid byte in b.htm's asset name comes back
  // as the replacement character.
  EXPECT_EQ(evs.back(), Json::parse(R"({"results":[{"file":"a.html","ok":false,"assets":["logo.png"]},)"
                                    R"({"file":"sub/b.htm","ok":false,"assets":["\ufffd.png"]}],"type":"done"})"));

  // In files mode results use the bare file name, and missing files are dropped without a skip
  // count.
  evs = events(app.postJSON("/api/base64/scan", filesBody({b, "/no/such.html"})));
  EXPECT_EQ(evs.back()["results"][0]["file"], "b.htm");
  // With only missing files the result is a done event with no results, unlike the MRAID scan's
  // error.
  evs = events(app.postJSON("/api/base64/scan", filesBody({"/no/such.html"})));
  EXPECT_EQ(evs, std::vector<Json>{Json::parse(R"({"results":[],"type":"done"})")});
}

TEST(Scanners, PickersAskWithoutAFolderAndFilter) {
  TestApp app;
  TempDir dir;
  std::string inUnity = dir.write("ads/unity/a.html", "");
  dir.write("ads/web/b.html", "");
  std::string ads = (dir.path() / "ads").string();
  // The MRAID folder picker keeps only files under network folders, while the Base64 one keeps all
  // HTML files; a cancelled dialog or an empty folder gives [] or null, as listed for each
  // endpoint.
  struct Case {
    std::string path;
    std::vector<std::string> answer;
    std::string reply;
  } cases[] = {
      {"/api/mraid/pickFolder", {ads}, Json{{"paths", {inUnity}}}.dump()},
      {"/api/mraid/pickFolder", {(dir.path() / "ads/web").string()}, R"({"paths":[]})"},
      {"/api/mraid/pickFolder", {}, R"({"paths":[]})"},
      {"/api/mraid/pickFiles", {"/x/b.html"}, R"({"paths":["/x/b.html"]})"},
      {"/api/mraid/pickFiles", {}, R"({"paths":null})"},
      {"/api/base64/pickFolder", {ads}, Json{{"paths", {inUnity, (dir.path() / "ads/web/b.html").string()}}}.dump()},
      {"/api/base64/pickFolder", {(dir.path() / "ads/empty").string()}, R"({"paths":null})"},
      {"/api/base64/pickFolder", {}, R"({"paths":[]})"},
      {"/api/base64/pickFiles", {"/x/b.html", "/y/c.htm"}, R"({"paths":["/x/b.html","/y/c.htm"]})"},
  };
  for (const auto& c : cases) {
    app.dialogs.answerFiles(c.answer);
    auto res = app.postJSON(c.path, "");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, c.reply + "\n") << c.path;
  }
  // No dialog opens in a remembered folder, and LastPickDir stays empty afterwards.
  for (const auto& call : app.dialogs.calls()) {
    EXPECT_EQ(call.initialDir, "");
    if (call.kind == "folder") {
      EXPECT_EQ(call.title, "Select folder to scan");
    }
    if (call.kind == "files") {
      EXPECT_EQ(call.title, "Select HTML files");
      EXPECT_TRUE(call.multiple);
      ASSERT_EQ(call.filters.size(), 1u);
      EXPECT_EQ(call.filters[0].FilterName, "HTML");
    }
  }
  EXPECT_TRUE(app.settings.LoadConfig().LastPickDir.empty());
}

// Both pages carry the same set of element ids and differ only in the heading.
TEST(Scanners, PagesShareTheBody) {
  TestApp app;
  for (auto [path, title] : {std::pair{"/mraid", "MRAID Checker"}, std::pair{"/base64", "Base64 Scanner"}}) {
    auto res = app.client().Get(path);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->get_header_value("Content-Type"), "text/html; charset=utf-8");
    for (auto id : {"dropZone", "pickFolder", "pickFiles", "clear", "selection", "scan", "status", "results"})
      EXPECT_NE(res->body.find("id=\"" + std::string(id) + "\""), std::string::npos) << path << " " << id;
    EXPECT_NE(res->body.find("<h1 class=\"tool-title\">" + std::string(title) + "</h1>"), std::string::npos);
  }
}
