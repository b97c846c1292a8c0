/*
 * Fetches the changelog page from the test app and checks that README.md is rendered inside the
 * shared page layout, with its status, HTML content type, title, headings and changelog styles,
 * and that no sidebar link is marked active.
 */
#include <gtest/gtest.h>

#include "testing/test_app.h"

namespace {

TEST(ChangelogPage, AnswersTheRenderedReadmeInTheLayout) {
  TestApp app;
  auto res = app.client().Get("/changelog");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->get_header_value("Content-Type"), "text/html; charset=utf-8");
  const std::string& html = res->body;
  // The title separator is an em dash written as a universal character name, so the UTF-8 bytes in
  // the served page must match it exactly.
  EXPECT_NE(html.find("<title>Changelog \u2014 Mirovo Duruvud</title>"), std::string::npos);
  EXPECT_NE(html.find("<h1 class=\"tool-title\">Changelog</h1><p class=\"tool-description\">Loaded from "
                      "README.md.</p>"),
            std::string::npos);
  EXPECT_NE(html.find("<section class=\"tool-panel changelog-panel\"><div class=\"panel-body changelog-content\">"
                      "<h1>Mirovo Duruvud</h1>"),
            std::string::npos);
  EXPECT_NE(html.find("<h2>v0.1.8</h2>"), std::string::npos);
  EXPECT_NE(html.find(".changelog-block {"), std::string::npos);
  // The page is not in the navigation, so no sidebar entry is active.
  EXPECT_EQ(html.find("nav-link active"), std::string::npos);
}

}  // namespace
