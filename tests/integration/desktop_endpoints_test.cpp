/*
 * Calls the clipboard and open endpoints over HTTP against the test app's recording desktop
 * double, whose copied and opened lists and clipboardError field show what reached it. Each reply
 * is a JSON object with ok and, on failure, error. Decode failures still answer status 200 and
 * never reach the desktop.
 */
#include <gtest/gtest.h>

#include "shell/json.h"
#include "testing/test_app.h"

namespace {

TEST(ClipboardEndpoint, CopiesTextOrReportsTheFailure) {
  TestApp app;
  // The key is sent as TEXT and is still copied, while the extra field is ignored.
  auto res = app.postJSON("/api/clipboard", R"({"TEXT":"https://p.example/a?b=1&c=<2>","other":1})");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->body, "{\"ok\":true}\n");
  EXPECT_EQ(app.desktop.copied, (std::vector<std::string>{"https://p.example/a?b=1&c=<2>"}));

  // Setting clipboardError makes the double fail, and its message is passed through unchanged as
  // error.
  app.desktop.clipboardError = "xclip: exit status 1";
  res = app.postJSON("/api/clipboard", R"({"text":"x"})");
  EXPECT_EQ(res->body, "{\"error\":\"xclip: exit status 1\",\"ok\":false}\n");

  res = app.postJSON("/api/clipboard", "not json");
  EXPECT_EQ(res->status, 200);
  auto reply = Json::parse(res->body);
  EXPECT_EQ(reply["ok"], false);
  EXPECT_FALSE(reply["error"].get<std::string>().empty());
  // The undecodable body never reached the desktop, so only the first copy is recorded.
  EXPECT_EQ(app.desktop.copied.size(), 1u);
}

TEST(OpenEndpoint, OpensTheValueUninspected) {
  TestApp app;
  auto res = app.postJSON("/api/open", R"({"url":"/home/me/out folder"})");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->body, "{\"ok\":true}\n");
  // An empty object still opens, with an empty string, as the second opened entry shows.
  res = app.postJSON("/api/open", "{}");
  EXPECT_EQ(res->body, "{\"ok\":true}\n");
  EXPECT_EQ(app.desktop.opened, (std::vector<std::string>{"/home/me/out folder", ""}));

  res = app.postJSON("/api/open", R"({"url":5})");
  auto reply = Json::parse(res->body);
  EXPECT_EQ(reply["ok"], false);
  EXPECT_EQ(reply["error"], "json: cannot unmarshal number into field url of type string");
  EXPECT_EQ(app.desktop.opened.size(), 2u);
}

}  // namespace
