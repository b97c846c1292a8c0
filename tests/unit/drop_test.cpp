/*
 * Checks how dropped text becomes a local path, how extensions and HTML names are recognised, and
 * how a dropped name is cut down to one safe file name.
 */
#include "shell/drop.h"

#include <gtest/gtest.h>

namespace {

// Outer spaces and quote characters are stripped, and the file: prefix matches in any case. A
// percent escape is decoded only when two hex digits follow. The Windows style drops the leading
// slash, turns slashes into backslashes and keeps a host as part of the path. Text that is not a
// URI passes through unchanged.
TEST(Drop, NormalizeDroppedPath) {
  struct Case {
    PathStyle style;
    std::string text, path;
  } cases[] = {
      {PathStyle::Windows, "file:///C:/Users/me/ad.html", R"(C:\Users\me\ad.html)"},
      {PathStyle::Windows, "FILE:///C:/Users/me/ad.html", R"(C:\Users\me\ad.html)"},
      {PathStyle::Windows, " 'file:///C:/My%20Ads/a+b.html'\r\n", R"(C:\My Ads\a+b.html)"},
      {PathStyle::Windows, "file:///C:/100%zz/a.html", R"(C:\100%zz\a.html)"},  // invalid escape kept
      {PathStyle::Windows, "file:///C:/a%2", R"(C:\a%2)"},
      {PathStyle::Windows, "file://server/share/a.html", R"(server\share\a.html)"},
      {PathStyle::Windows, R"("C:\quoted\a.html")", R"(C:\quoted\a.html)"},
      {PathStyle::Windows, "/not/a/uri.html", "/not/a/uri.html"},
      {PathStyle::Posix, "file:///home/me/ad.html", "/home/me/ad.html"},
      {PathStyle::Posix, "File:///home/me/my%20ad%2Ehtml", "/home/me/my ad.html"},
      {PathStyle::Posix, "file:///home/me/100%.html", "/home/me/100%.html"},
      {PathStyle::Posix, "file:///C:/x.html", "/C:/x.html"},
      {PathStyle::Posix, R"(file:///home/a\b.html)", R"(/home/a\b.html)"},
      {PathStyle::Posix, "  \"'/home/me/a.html'\"\t", "/home/me/a.html"},
      {PathStyle::Posix, "''", ""},
      {PathStyle::Posix, "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(normalizeDroppedPath(c.text, c.style), c.path) << c.text;
}

// The extension runs from the last dot of the final component, and either slash style ends it. The
// HTML test ignores case but requires an exact match, so trailing space or extra letters fail.
TEST(Drop, ExtensionsAndHTMLNames) {
  struct Case {
    std::string path, extension;
    bool html;
  } cases[] = {
      {"a.html", ".html", true},
      {"/x/A.HTM", ".HTM", true},
      {"a.tar.html", ".html", true},
      {".html", ".html", true},
      {"x.html ", ".html ", false},
      {"x.htmlx", ".htmlx", false},
      {"dir.html/x", "", false},
      {R"(C:\dir.html\x)", "", false},
      {"noext", "", false},
      {"x.", ".", false},
      {"", "", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dropExtension(c.path), c.extension) << c.path;
    EXPECT_EQ(isHTMLPath(c.path), c.html) << c.path;
  }
}

// Only the part after the last slash, backslash or leading drive prefix is kept. Other colons,
// reserved characters and control bytes become underscores before trimming, and an empty result
// falls back to "dropped.html".
TEST(Drop, SafeStandaloneDropName) {
  struct Case {
    std::string name, safe;
  } cases[] = {
      {"a/index.html", "index.html"},
      {R"(b\index.html)", "index.html"},
      {"C:evil.html", "evil.html"},
      {"we:ird?<>*|\"\x01\x1f.html", "we_ird________.html"},
      {"  spaced name.html  ", "spaced name.html"},
      {"tab\t.html\t", "tab_.html_"},  // control characters are replaced before trimming
      {"dir/   ", "dropped.html"},
      {"", "dropped.html"},
  };
  for (const auto& c : cases) EXPECT_EQ(safeStandaloneDropName(c.name), c.safe) << c.name;
}

}  // namespace
