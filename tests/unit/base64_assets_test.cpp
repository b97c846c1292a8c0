// The Base64 scanner's reference test and asset search.
#include <gtest/gtest.h>
#include <re2/re2.h>

#include <random>

#include "tools/base64/assets.h"
#include "tools/scanner/text.h"

// Values with a non-file prefix are not assets in any letter case, but a bare word like "tel" with
// no colon still counts as one, and so does the empty string.
TEST(Base64Assets, ReferenceTest) {
  struct Case {
    std::string value;
    bool asset;
  } cases[] = {
      {"#top", false},
      {"javascript:void(0)", false},
      {"JavaScript:go()", false},
      {"mailto:someone", false},
      {"TEL:123", false},
      {"tel", true},
      {"logo.png", true},
      {"https://example.com/", true},
      {"", true},
      {"javascr\xC4\xB0pt:x", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isAssetReference(c.value), c.asset) << c.value;
}

// Each page maps to the distinct quoted values of src, href, poster and data-src plus CSS url()
// values, in first-seen order. Base64 data URLs, non-asset links and anything in script elements
// are dropped, and unquoted attributes and srcset give nothing. url() values skip the reference
// test, so url(#glow) is kept while href="#top" is not.
TEST(Base64Assets, FindsNonInlinedReferences) {
  using List = std::vector<std::string>;
  struct Case {
    std::string page;
    List assets;
  } cases[] = {
      {"<img src=\"data:image/png;base64,iVBORw0KGgo=\"><img src='logo.png'><img src=bare.png>", {"logo.png"}},
      {"<a href=\"#top\"><a href=\"javascript:void(0)\"><a HREF='JavaScript:go()'><a href=\"mailto:x\">"
       "<a href='TEL:123'><a href=\"https://example.com/page\">",
       {"https://example.com/page"}},
      {"<style>.a{filter:url(#glow)} @font-face{src:url('data:font/woff2;base64,AAAA')}</style>", {"#glow"}},
      {"<style>.b{background:url(bg.png)}</style><img src=\"bg.png\"><video poster=\"p.jpg\" data-src='d.mp4'>",
       {"bg.png", "p.jpg", "d.mp4"}},
      {"<script src=\"game.js\"></script><script>var i = '<img src=\"x.png\">'; url(y.png)</script>", {}},
      {"<img src=\"  spaced.png \t\">", {"spaced.png"}},
      {"<img src=\"data:image/svg+xml,%3Csvg%3E\"><img srcset=\"a.png 2x\">", {"data:image/svg+xml,%3Csvg%3E"}},
      {"<i style=\"background: URL(  'q.png'  )\"></i><i style='x:url(\"a)b\")'></i><i style='x:url(\"c\" d)'></i>",
       {"q.png", "a)b", "\"c\" d"}},
      {"<img src=\"\"><i style='x:url( )'></i>", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(findNonBase64Assets(c.page), c.assets) << c.page;
}

TEST(ScannerText, TrimsUnicodeSpaceAndReplacesInvalidBytes) {
  // Runs of whitespace are removed from both ends only; the inner space in "a b" stays.
  EXPECT_EQ(trimSpace("\xC2\xA0 a b\xE3\x80\x80\n"), "a b");
  // Invalid bytes are not whitespace, so trimming stops at them and the string comes back
  // unchanged.
  EXPECT_EQ(trimSpace("\xFF a \xC2"), "\xFF a \xC2");
  EXPECT_EQ(trimSpace(" \t "), "");

  // Stays empty when the input is already valid and is filled only when bytes must be replaced.
  std::string storage;
  EXPECT_EQ(withInvalidBytesReplaced("ok \xC3\xA9", storage), "ok \xC3\xA9");
  EXPECT_TRUE(storage.empty());
  // Each rejected byte becomes its own U+FFFD. The cut-off two-byte sequence after the first bad
  // byte therefore yields two replacements, and the rejected three-byte run yields three.
  EXPECT_EQ(withInvalidBytesReplaced("a\xFF\xE2\x84"
                                     "b\xED\xA0\x80",
                                     storage),
            "a\uFFFD\uFFFD\uFFFDb\uFFFD\uFFFD\uFFFD");
}

// Cutting values out of the match spans gives the pattern's groups.
TEST(Base64Assets, SpanCutsAgreeWithGroups) {
  // A reference model for the scanner. Group 1 is the whole quoted value, and group 2 or 3 is its
  // inside for double or single quotes.
  static const RE2 attribute(R"re((?i)\b(?:src|href|poster|data-src)\s*=\s*("([^"]*)"|'([^']*)'))re");
  // The body may be double-quoted, single-quoted or bare; the surrounding space is trimmed later
  // by add.
  static const RE2 url(R"re((?i)url\(\s*(?:"([^"]*)"|'([^']*)'|([^)]*))\s*\))re");
  const std::vector<std::string> pieces = {"src",  "=",      "\"",       "'",        " ",        "\n",
                                           "url(", ")",      "a",        ".png",     "#",        "data:x;base64,",
                                           "HREF", "poster", "\xC2\xA0", "<script>", "</script>"};
  // A fixed seed keeps the 3000 random pages the same on every run.
  std::mt19937 random(11);
  for (int round = 0; round < 3000; ++round) {
    std::string page;
    // random() % 30 gives between 0 and 29 pieces per page.
    for (int n = random() % 30; n > 0; --n) page += pieces[random() % pieces.size()];
    // The model does not strip script elements, so pages that open one are left out.
    if (page.find("<script") != std::string::npos) continue;  // removal is covered above

    std::vector<std::string> expected;
    // Mirrors the scanner's filters: trim, drop empty values, run the reference test only for
    // attribute values, drop base64 data URLs, and keep only the first occurrence.
    auto add = [&](std::string_view raw, bool checkReference) {
      std::string value(trimSpace(raw));
      if (value.empty() || (checkReference && !isAssetReference(value))) return;
      if (RE2::PartialMatch(value, R"((?i)^data:[^;,]*;base64,)")) return;
      if (std::find(expected.begin(), expected.end(), value) == expected.end()) expected.push_back(value);
    };
    // Every attribute match is added before any url() match, so the scanner must order its output
    // the same way.
    re2::StringPiece input(page);
    std::string whole, g2, g3;
    while (RE2::FindAndConsume(&input, attribute, &whole, &g2, &g3)) add(g2.empty() ? g3 : g2, true);
    // Rewinds the consumed piece to the whole page for the second pattern.
    input = page;
    std::string u1, u2, u3;
    while (RE2::FindAndConsume(&input, url, &u1, &u2, &u3)) add(!u1.empty() ? u1 : !u2.empty() ? u2 : u3, false);
    EXPECT_EQ(findNonBase64Assets(page), expected) << page;
  }
}
