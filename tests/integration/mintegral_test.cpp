/*
 * Drives the ZIP preview endpoints over HTTP: picking a ZIP through the fake dialog, loading it by
 * path, and serving the ad page, the runtime page and two scripts. A load stores the ZIP in one
 * process-wide slot that the ad and runtime pages read, so a later load replaces it, while a
 * failed load leaves the previous ZIP in place. Pages are compared with the monitoring-injected
 * HTML and with exact header values.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "testing/test_app.h"
#include "testing/zip_writer.h"
#include "tools/mintegral/checks.h"
#include "tools/mintegral/payload.h"

namespace {

// The upper-case HEAD tag with an attribute checks that the injection finds the head tag
// regardless of case and keeps the tag as written.
const std::string firstPage =
    "<!DOCTYPE html><html><HEAD lang=\"en\"><meta charset=\"utf-8\"></head><body>first</body></html>";
const std::string secondPage = "<html><head></head><body>second</body></html>";

// Posts a load for path and returns the parsed reply, or an empty JSON value when no HTTP reply
// came.
nlohmann::json load(const TestApp& app, const std::string& path) {
  auto res = app.postJSON("/api/mintegral/load", nlohmann::json{{"path", path}}.dump());
  EXPECT_TRUE(res);
  if (!res) return {};
  EXPECT_EQ(res->status, 200);
  return nlohmann::json::parse(res->body);
}

// The slot is process-wide, so the empty state is seen by the first test
// that looks at it; it runs first in this file.
TEST(MintegralHttp, LoadReplaceAndFailedLoadLifecycle) {
  TestApp app;
  auto client = app.client();
  // This is only checked while nothing is loaded, because any earlier load in the same process
  // fills the slot.
  if (!currentMintegralRuntime().current()) {
    for (const char* path : {"/mintegral/runtime", "/mintegral/ad"}) {
      auto res = client.Get(path);
      ASSERT_TRUE(res);
      EXPECT_EQ(res->status, 404) << path;
      EXPECT_EQ(res->body, "No Mintegral ZIP loaded.") << path;
      EXPECT_EQ(res->get_header_value("Content-Type"), "text/plain; charset=utf-8");
    }
  }

  std::string first = (app.dir.path() / "first.zip").string();
  // The third entry is a directory entry (the true flag) with empty content.
  writeZip(first, {{"index.html", firstPage}, {"img/", "", true}, {"img/a.png", "PNG"}});
  auto reply = load(app, first);
  // Both sides are compared as serialized text, so the keys and the byte size must match exactly.
  EXPECT_EQ(reply.dump(), nlohmann::json({{"fileName", "first.zip"},
                                          {"runtimeUrl", "/mintegral/runtime"},
                                          {"zipSize", std::filesystem::file_size(first)}})
                              .dump());
  // The query parameters do not change the ad that is served.
  auto ad = client.Get("/mintegral/ad?preview=true&loading=0&review=1");
  ASSERT_TRUE(ad);
  EXPECT_EQ(ad->status, 200);
  EXPECT_EQ(ad->get_header_value("Content-Type"), "text/html; charset=utf-8");
  EXPECT_EQ(ad->get_header_value("Cache-Control"), "no-store");
  EXPECT_EQ(ad->body, injectMintegralMonitoring(firstPage));
  // The preview script is inserted right after the opening head tag, each on its own line.
  EXPECT_NE(ad->body.find("<HEAD lang=\"en\">\n<script src=\"/mintegral/preview-util.js\"></script>\n"),
            std::string::npos);

  std::string second = (app.dir.path() / "second.zip").string();
  writeZip(second, {{"index.html", secondPage}});
  EXPECT_EQ(load(app, second)["fileName"], "second.zip");
  // A failing load answers an error but leaves second.zip loaded, as the ad and runtime requests
  // below show.
  std::string broken = app.dir.write("broken.zip", "not a zip at all");
  EXPECT_TRUE(load(app, broken).contains("error"));

  ad = client.Get("/mintegral/ad");
  ASSERT_TRUE(ad);
  EXPECT_EQ(ad->body, injectMintegralMonitoring(secondPage));
  auto runtime = client.Get("/mintegral/runtime");
  ASSERT_TRUE(runtime);
  EXPECT_NE(runtime->body.find("\"fileName\":\"second.zip\""), std::string::npos);
}

TEST(MintegralHttp, LoadErrorsAreReplies) {
  TestApp app;
  std::string folder = app.dir.write("folder/x.txt", "x");
  struct Case {
    std::string body;
    std::string error;  // empty: any non-empty message
  };
  // A missing or empty path gets the pick-first message and a folder gets its own message. A
  // missing file, a non-ZIP file, a number for path and a non-JSON body each get some non-empty
  // message.
  const Case cases[] = {
      {"{}", "Pick a ZIP first."},
      {"{\"PATH\": \"\"}", "Pick a ZIP first."},
      {nlohmann::json{{"path", (app.dir.path() / "folder").string()}}.dump(), "Expected a ZIP file, got a folder."},
      {nlohmann::json{{"path", (app.dir.path() / "missing.zip").string()}}.dump(), ""},
      {nlohmann::json{{"path", folder}}.dump(), ""},
      {"{\"path\": 5}", ""},
      {"not json", ""},
  };
  for (const auto& c : cases) {
    auto res = app.postJSON("/api/mintegral/load", c.body);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    auto reply = nlohmann::json::parse(res->body);
    // Each error reply holds only the error key.
    ASSERT_EQ(reply.size(), 1u) << c.body << " → " << res->body;
    ASSERT_TRUE(reply["error"].is_string()) << res->body;
    if (c.error.empty())
      EXPECT_FALSE(reply["error"].get<std::string>().empty()) << c.body;
    else
      EXPECT_EQ(reply["error"], c.error) << c.body;
  }
}

TEST(MintegralHttp, RuntimeBootDataCannotLeaveItsScript) {
  TestApp app;
  // The page hides a closing script tag inside an attribute, has a split one in a script, and ends
  // with a byte that is not valid UTF-8. All of these feed the checks that are embedded in the
  // runtime page.
  std::string page =
      "<!DOCTYPE html><img src=\"http://x/</script><script>alert(1)</script>\"><script>var s='</scr'+'ipt>';"
      "</script>\xff";
  // The & in the file name must also be escaped where the boot data is embedded.
  std::string path = (app.dir.path() / "a&b.zip").string();
  writeZip(path, {{"index.html", page}});
  ASSERT_EQ(load(app, path)["fileName"], "a&b.zip");
  auto res = app.client().Get("/mintegral/runtime");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->get_header_value("Content-Type"), "text/html; charset=utf-8");
  EXPECT_EQ(res->get_header_value("Cache-Control"), "no-store");
  const std::string& html = res->body;
  auto start = html.find("const BOOT=");
  ASSERT_NE(start, std::string::npos);
  // 11 is the length of "const BOOT=", so start moves to the first character of the JSON.
  start += 11;
  auto end = html.find(";</script>\n<script>", start);
  ASSERT_NE(end, std::string::npos);
  std::string boot = html.substr(start, end - start);
  // Because the embedded JSON has no <, > or & characters, it cannot close its script tag, yet
  // parsing it back restores the original strings.
  EXPECT_EQ(boot.find_first_of("<>&"), std::string::npos) << boot;
  EXPECT_EQ(boot.rfind("{\"checks\":[{\"detail\":", 0), 0u) << boot;  // keys in sorted order
  auto parsed = nlohmann::json::parse(boot);
  EXPECT_EQ(parsed["fileName"], "a&b.zip");
  // Check 6 reports the external URL with its script tags intact once the JSON is decoded.
  EXPECT_EQ(parsed["checks"][6]["detail"], "1 external URL(s): http://x/</script><script>alert(1)</script>");
  EXPECT_TRUE(html.ends_with("</script>\n</body></html>"));
}

TEST(MintegralHttp, ScriptsAndPageHeaders) {
  TestApp app;
  auto client = app.client();
  struct Case {
    const char* path;
    const char* type;
    const char* cache;
  };
  // The checker page sends no Cache-Control header, which reads as an empty value, while both
  // scripts are no-store.
  const Case cases[] = {
      {"/mintegral", "text/html; charset=utf-8", ""},
      {"/mintegral/monitor.js", "application/javascript; charset=utf-8", "no-store"},
      {"/mintegral/preview-util.js", "application/javascript; charset=utf-8", "no-store"},
  };
  for (const auto& c : cases) {
    auto res = client.Get(c.path);
    ASSERT_TRUE(res) << c.path;
    EXPECT_EQ(res->status, 200) << c.path;
    EXPECT_EQ(res->get_header_value("Content-Type"), c.type) << c.path;
    EXPECT_EQ(res->get_header_value("Cache-Control"), c.cache) << c.path;
  }
  auto page = client.Get("/mintegral");
  ASSERT_TRUE(page);
  EXPECT_NE(page->body.find("<title>Mintegral Checker"), std::string::npos);
  EXPECT_NE(page->body.find("id=\"runtimeFrame\""), std::string::npos);
}

TEST(MintegralHttp, PickAnswersOnePath) {
  TestApp app;
  // The endpoint answers only the first of the two queued paths. With no answer left, the second
  // pick returns an empty path.
  app.dialogs.answerFiles({"/tmp/a.zip", "/tmp/b.zip"});
  auto res = app.postJSON("/api/mintegral/pick", "");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->body, "{\"path\":\"/tmp/a.zip\"}\n");
  res = app.postJSON("/api/mintegral/pick", "");  // cancelled
  ASSERT_TRUE(res);
  EXPECT_EQ(res->body, "{\"path\":\"\"}\n");
  auto calls = app.dialogs.calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].title, "Select Mintegral ZIP");
  ASSERT_EQ(calls[0].filters.size(), 1u);
  EXPECT_EQ(calls[0].filters[0].FilterName, "ZIP");
  EXPECT_EQ(calls[0].filters[0].Extensions, std::vector<std::string>{"zip"});
  // The dialog asks for a single file with a ZIP-only filter and no start folder.
  EXPECT_FALSE(calls[0].multiple);
  EXPECT_EQ(calls[0].initialDir, "");
}

}  // namespace
