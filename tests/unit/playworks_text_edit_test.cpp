// The in-place rewriting under the Playworks steps: replacements shorter,
// equal, identical and longer than what they replace, and \b next to an
// edited span.
#include <gtest/gtest.h>

#include "tools/playworks/text_edit.h"

namespace {

TEST(PlayworksTextEdit, ReplaceAllMatchesInPlaceOrGrown) {
  struct Case {
    const char* pattern;
    std::string text;
    std::string with;
    std::string expected;
  };
  const Case cases[] = {
      {"b+", "abbcbd", "", "acd"},
      {"b+", "abbcbd", "X", "aXcXd"},
      {"b", "abcb", "b", "abcb"},
      {"b", "abcb", "B", "aBcB"},
      {"b", "abcb", "[long]", "a[long]c[long]"},
      {"bb|c", "bbxcybb", "-", "-x-y-"},
      {"(?:bb|c)", "bbxcybbc", "", "xy"},
      {"x*", "ab", "-", "-a-b-"},
      {"b", "", "-", ""},
  };
  for (const auto& c : cases) {
    BytePattern re("case", c.pattern);
    EXPECT_EQ(replaceAllMatches(c.text, re, c.with), c.expected) << c.pattern << " in " << c.text;
  }
}

TEST(PlayworksTextEdit, ShrinkThenGrowKeepsEveryByte) {
  BytePattern re("short or long", "s|L");
  std::string text = "0s1s2L3s4L5";
  auto out = replaceEachMatch(text, re, [](std::string_view t, TextSpan m) -> std::string {
    return t.substr(m.begin, 1) == "s" ? "" : "<grown>";
  });
  EXPECT_EQ(out, "012<grown>34<grown>5");
}

TEST(PlayworksTextEdit, WordBoundaryReadsTheOriginalByteBeforeTheSearch) {
  // "-" is removed, then the search for \bab starts right behind it: the
  // byte before must still be "-", not a byte moved over it.
  BytePattern re("word ab", R"(-|\bab)");
  EXPECT_EQ(replaceAllMatches("x-ab", re, ""), "x");
  EXPECT_EQ(replaceAllMatches("x-ab-yab", re, ""), "xyab");
}

}  // namespace
