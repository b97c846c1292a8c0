/*
 * Checks the README changelog renderer line by line, the fenced version blocks with nested items,
 * the inline delimiter helpers, and the search for README.md upward from start folders. A
 * non-empty built-in text is used first and a stub document is the last fallback. Rendering is
 * pure string in, string out. The search test builds a real folder tree in a TempDir.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "testing/temp_dir.h"
#include "tools/changelog/document.h"
#include "tools/changelog/markdown.h"

namespace {

// A markdown input paired with the exact HTML expected, compared byte for byte.
struct MarkdownCase {
  const char* markdown;
  const char* html;
};

// One to three hashes plus text make a heading, with three rendering as h2. A bare hash run or
// four hashes stay a paragraph, and a whole-line bold becomes a version h2. A blank or non-item
// line closes a list, CRLF counts as a line break, and quotes are escaped as numeric entities.
TEST(ChangelogMarkdown, RendersEachLineKind) {
  const MarkdownCase cases[] = {
      {"# Mirovo Duruvud", "<h1>Mirovo Duruvud</h1>"},
      {"## Tools", "<h2>Tools</h2>"},
      {"### Notes  ", "<h2>Notes</h2>"},
      {"#", "<p>#</p>"},
      {"###", "<p>###</p>"},
      {"#### Deep", "<p>#### Deep</p>"},
      {"**v0.1.8**", "<h2>v0.1.8</h2>"},
      // A version line is escaped but gets no inline markup of its own.
      {"**a `b` <c>**", "<h2>a `b` &lt;c&gt;</h2>"},
      {"****", "<p><strong></strong></p>"},
      {"**a** and **b", "<p><strong>a</strong> and **b</p>"},
      {"use `a<b>` here", "<p>use <code>a&lt;b&gt;</code> here</p>"},
      // Bold is applied first, so it also works inside code.
      {"`**x**`", "<p><code><strong>x</strong></code></p>"},
      {"Tom's \"A&B\"", "<p>Tom&#39;s &#34;A&amp;B&#34;</p>"},
      {"- **VELK Upload** - sends builds", "<ul><li><strong>VELK Upload</strong> - sends builds</li></ul>"},
      {"- a\n- b\n\n- c", "<ul><li>a</li><li>b</li></ul><ul><li>c</li></ul>"},
      {"- a\ntext\n- b", "<ul><li>a</li></ul><p>text</p><ul><li>b</li></ul>"},
      {"- a\n# H", "<ul><li>a</li></ul><h1>H</h1>"},
      {"-item", "<p>-item</p>"},
      {"line one\r\nline two", "<p>line one</p><p>line two</p>"},
      {"", ""},
      {"- a\n```\nAdded\n```",
       "<ul><li>a</li></ul><div class=\"changelog-block\"><div class=\"change-section\">Added</div></div>"},
      // Inside a fence no heading or paragraph rules apply.
      {"```\n# not a heading\n```",
       "<div class=\"changelog-block\"><div class=\"change-section\"># not a heading</div></div>"},
      {"  ```  \nAdded\n```", "<div class=\"changelog-block\"><div class=\"change-section\">Added</div></div>"},
      {"```\nAdded\n    - open",
       "<div class=\"changelog-block\"><div class=\"change-section\">Added</div><ul><li>open</li></ul></div>"},
      {"```\n```", "<div class=\"changelog-block\"></div>"},
  };
  // The markdown goes into the failure message so the failing case can be seen.
  for (const auto& c : cases) EXPECT_EQ(renderChangelogMarkdown(c.markdown), c.html) << "markdown: " << c.markdown;
}

// Inside a fence, unindented lines become section titles and dash lines become items. Only the
// eight-space item gets the nested class, while four-space items do not. A new section title
// closes the open list before it.
TEST(ChangelogMarkdown, RendersAVersionEntry) {
  const char* entry =
      "**v0.1.1**\n"
      "```\n"
      "Added\n"
      "    - Dialogs\n"
      "        - open in the `last` folder\n"
      "    - Drag and drop\n"
      "\n"
      "Fixed\n"
      "    - A <b> tag\n"
      "```\n";
  EXPECT_EQ(renderChangelogMarkdown(entry),
            "<h2>v0.1.1</h2><div class=\"changelog-block\"><div class=\"change-section\">Added</div>"
            "<ul><li>Dialogs</li><li class=\"nested\">open in the <code>last</code> folder</li><li>Drag and drop</li>"
            "</ul><div class=\"change-section\">Fixed</div><ul><li>A &lt;b&gt; tag</li></ul></div>");
}

// Nesting starts at eight leading spaces: seven is plain and ten is nested. Tabs are not counted,
// so the tab-indented item stays plain.
TEST(ChangelogMarkdown, BlockMarksNestingByLeadingSpaces) {
  EXPECT_EQ(renderChangelogBlock({"- top", "       - seven", "\t\t- tabs", "          - ten", "Changed", "- x"}),
            "<div class=\"changelog-block\"><ul><li>top</li><li>seven</li><li>tabs</li>"
            "<li class=\"nested\">ten</li></ul><div class=\"change-section\">Changed</div><ul><li>x</li></ul></div>");
  // An empty block still produces the wrapper div.
  EXPECT_EQ(renderChangelogBlock({}), "<div class=\"changelog-block\"></div>");
}

// Delimiters pair left to right and a leftover one stays literal. An empty delimiter leaves the
// text unchanged.
TEST(ChangelogMarkdown, InlineHelpers) {
  EXPECT_EQ(replaceDelimited("a*b*c*", "*", "em"), "a<em>b</em>c*");
  EXPECT_EQ(replaceDelimited("``", "`", "code"), "<code></code>");
  EXPECT_EQ(replaceDelimited("plain", "**", "strong"), "plain");
  EXPECT_EQ(replaceDelimited("x**y", "**", "strong"), "x**y");
  EXPECT_EQ(replaceDelimited("ab", "", "b"), "ab");
  EXPECT_EQ(renderInlineMarkdown("**`a` & b**"), "<strong><code>a</code> &amp; b</strong>");
  // Only spaces are counted; counting stops at the first tab.
  EXPECT_EQ(leadingSpaceCount("        - x"), 8u);
  EXPECT_EQ(leadingSpaceCount("  \t  - x"), 2u);
  EXPECT_EQ(leadingSpaceCount(""), 0u);
  EXPECT_EQ(leadingSpaceCount("   "), 3u);
}

// Each listed version must be followed directly by its fenced block in the compiled-in README.
TEST(ChangelogMarkdown, CompiledInReadmeShowsEveryVersion) {
  std::string html = renderChangelogMarkdown(readChangelog());
  EXPECT_NE(html.find("<h1>Mirovo Duruvud</h1>"), std::string::npos);
  EXPECT_NE(html.find("<h1>Tools</h1>"), std::string::npos);
  for (const char* version : {"v0.1.0", "v0.1.4", "v0.1.8"})
    EXPECT_NE(html.find(std::string("<h2>") + version + "</h2><div class=\"changelog-block\">"), std::string::npos)
        << version;
}

// The start folder is normalised first, then it and up to four parents are tried, stopping at the
// root. For example, "/a/./x/../b" becomes /a/b, giving three candidates ending at /README.md, and
// relative "a" climbs to ".".
TEST(ChangelogDocument, CandidatesWalkUpFiveFolders) {
  EXPECT_EQ(changelogCandidates("/a/b/c/d/e/f/"),
            (std::vector<std::string>{"/a/b/c/d/e/f/README.md", "/a/b/c/d/e/README.md", "/a/b/c/d/README.md",
                                      "/a/b/c/README.md", "/a/b/README.md"}));
  EXPECT_EQ(changelogCandidates("/a/./x/../b"),
            (std::vector<std::string>{"/a/b/README.md", "/a/README.md", "/README.md"}));
  EXPECT_EQ(changelogCandidates("/"), (std::vector<std::string>{"/README.md"}));
  EXPECT_EQ(changelogCandidates("a"), (std::vector<std::string>{"a/README.md", "./README.md"}));
}

// A non-empty built-in text wins without touching the disk. Otherwise each start folder's
// candidates are tried in order and the first readable file wins.
TEST(ChangelogDocument, SearchTakesTheNearestReadableReadme) {
  TempDir tree;
  const auto root = tree.path();
  tree.write("README.md", "# Root");
  tree.write("one/README.md", "# One");
  std::filesystem::create_directories(root / "one/two/README.md");  // a folder, not a file: skipped
  std::filesystem::create_directories(root / "one/two/three/four/five");
  std::filesystem::create_directories(root / "other");

  EXPECT_EQ(readChangelogFrom("# Built in", {(root / "one").string()}), "# Built in");
  EXPECT_EQ(readChangelogFrom("", {(root / "one/two/three").string()}), "# One");
  // Five levels up from "five" ends at "one", so the root's readme is never reached.
  EXPECT_EQ(readChangelogFrom("", {(root / "one/two/three/four/five").string()}), "# One");
  // The five tries from six reach only two, where README.md is a folder, so the search moves on to
  // the next start folder and "other" reaches the root readme.
  EXPECT_EQ(readChangelogFrom("", {(root / "one/two/three/four/five/six").string(), (root / "other").string()}),
            "# Root");
  // With nothing found, the stub renders as a heading and one paragraph.
  EXPECT_EQ(readChangelogFrom("", {}), "# Changelog\n\nREADME.md was not found.");
  EXPECT_EQ(renderChangelogMarkdown(readChangelogFrom("", {})), "<h1>Changelog</h1><p>README.md was not found.</p>");
}

}  // namespace
