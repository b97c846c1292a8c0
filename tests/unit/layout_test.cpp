/*
 * Checks the navigation initials and entry list, and the full page shell that Page renders from
 * the settings store, including the active entry and the beta toggle.
 */
#include "shell/layout.h"

#include <gtest/gtest.h>

#include "shell/settings.h"
#include "testing/temp_dir.h"

// Blank or space-only labels give "?", and extra spaces between words are ignored.
TEST(Layout, NavInitials) {
  struct Case {
    std::string label, want;
  } cases[] = {
      {"Home", "H"},
      {"VELK Upload", "VU"},
      {"AppLovin Playable Preview", "APP"},
      {"Base64 Scanner", "B64"},
      {"Send To Mobile", "ST"},
      {"MRAID Checker", "MC"},
      {"Mintegral Checker", "MiC"},
      {"Playworks Converter", "PC"},
      {"", "?"},
      {"   ", "?"},
      {"  spaced   out  ", "SO"},
      {"\xC3\xA9t\xC3\xA9 \xC3\x9F", "\xC3\x89SS"},  // full Unicode upper-casing
  };
  for (const auto& c : cases) EXPECT_EQ(navInitials(c.label), c.want) << c.label;
}

// With beta off there are seven entries, starting with the home path. Turning beta on adds exactly
// one entry, a beta one, at the end.
TEST(Layout, VisibleNavItemsPutBetaLast) {
  auto off = visibleNavItems(false);
  ASSERT_EQ(off.size(), 7u);
  EXPECT_EQ(off.front().Path, "/");
  auto on = visibleNavItems(true);
  ASSERT_EQ(on.size(), 8u);
  EXPECT_EQ(on.back().Label, "Playworks Converter");
  EXPECT_TRUE(on.back().Beta);
}

// The title is HTML-escaped, the entry whose path matches is marked active, and the beta button
// shows the stored setting. Beta entries are missing from the page while the setting is off.
TEST(Layout, PageMarksActiveEntryAndBetaState) {
  TempDir dir;
  SettingsStore store(dir.path().string());
  std::string html = Page(store, "/mraid", "MRAID <Checker>", "<p id=body>x</p>");
  EXPECT_EQ(html.rfind("<!DOCTYPE html>\n<html><head>\n<meta charset=\"UTF-8\" />\n<title>MRAID &lt;Checker&gt; \u2014 "
                       "Mirovo Duruvud</title><style>",
                       0),
            0u);
  EXPECT_NE(html.find("<button type=\"button\" class=\"nav-link active\" data-path=\"/mraid\" title=\"MRAID Checker\">"
                      "<span class=\"nav-icon\">MC</span><span class=\"nav-text\">MRAID Checker</span></button>"),
            std::string::npos);
  EXPECT_NE(html.find("<div class=\"content\"><p id=body>x</p></div>"), std::string::npos);
  EXPECT_NE(html.find("data-enabled=\"false\">Show beta</button>"), std::string::npos);
  EXPECT_NE(html.find("<span class=\"app-footer-version\">0.1.8 - KWTR 51390</span>"), std::string::npos);
  EXPECT_EQ(html.find("Playworks"), std::string::npos);

  // Page reads the store on each call, so the saved setting changes the next render.
  AppConfig c = store.LoadConfig();
  c.BetaToolsEnabled = true;
  ASSERT_TRUE(store.SaveConfig(c).ok());
  html = Page(store, "/changelog", "Changelog", "");
  // A path that is not in the navigation leaves every entry inactive.
  EXPECT_EQ(html.find("nav-link active"), std::string::npos);
  EXPECT_NE(html.find("<span class=\"nav-text\">Playworks Converter</span><span class=\"beta-pill\">Beta</span>"),
            std::string::npos);
  EXPECT_NE(html.find("data-enabled=\"true\">Hide beta</button>"), std::string::npos);
}
