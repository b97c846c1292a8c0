/*
 * Checks each static rule applied to a playable ad package: HTML structure, required script hooks,
 * onload wiring, external URLs, ZIP layout and sizes, and storage writes. It also covers number
 * formatting, script extraction and monitoring injection. Each check returns an ID, a status of
 * pass, warn or fail, and a detail text matched exactly. The last test runs every check in order
 * on a page that meets every rule.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tools/mintegral/checks.h"

namespace {

// Has the doctype, the charset and viewport metas, onload gameReady, and every script hook the
// checks look for.
const std::string goodPage =
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
    "<meta name=\"viewport\" content=\"width=device-width\"></head>"
    "<body onload=\"gameReady()\"><script>window.gameStart=function(){};window.gameClose=function(){};"
    "function end(){gameEnd();window.install();}</script></body></html>";

// Both size fields get the same value and the data stays empty.
mintegralZipEntry entry(std::string name, uint64_t size = 0) { return {std::move(name), size, size, {}}; }

// Problems are listed in a fixed order joined by "; ". The doctype may follow whitespace and use
// any case. substr(15) cuts off the 15-character "<!DOCTYPE html>" so the lower-case form can
// replace it.
TEST(MintegralChecks, HtmlRequirements) {
  struct Case {
    std::string html;
    mintegralCheck want;
  };
  const std::string fail = "fail";
  const Case cases[] = {
      {goodPage, {"html-requirements", "pass", "Valid HTML structure"}},
      {"  \n<!doctype HTML >" + goodPage.substr(15), {"html-requirements", "pass", "Valid HTML structure"}},
      {"<p></p>" + goodPage, {"html-requirements", fail, "Missing <!DOCTYPE html>"}},
      {"",
       {"html-requirements", fail,
        "Missing <!DOCTYPE html>; Missing charset meta tag; Missing viewport meta tag; Missing </html> closing tag"}},
      {"<!DOCTYPE html><meta charset=utf-8><meta name='viewport'>"
       "<script type='module' crossorigin src=x></script></HTML >",
       {"html-requirements", fail, "type=\"module\" on script tag; crossorigin attribute on script tag"}},
  };
  for (const auto& c : cases) EXPECT_EQ(mintegralCheckHTML(c.html), c.want) << c.html;
}

// Hooks match only as whole names, so "window.installer", a bare install(), "gameEnded",
// "mygameStart" and "GameClose" all fail.
TEST(MintegralChecks, ScriptMentions) {
  using Check = std::function<mintegralCheck(std::string_view)>;
  struct Case {
    Check check;
    std::string scripts;
    std::string status;
    std::string detail;
  };
  const Case cases[] = {
      {mintegralCheckCTA, "if (typeof   window.install === 'function') {}", "pass",
       "window.install() referenced in scripts"},
      {mintegralCheckCTA, "window.installer = 1; install();", "fail",
       "window.install() not found - Mintegral CTA requires window.install()"},
      {mintegralCheckGameEnd, "x.gameEnd()", "pass", "gameEnd() found in scripts"},
      {mintegralCheckGameEnd, "gameEnded()", "fail", "gameEnd() not found"},
      {mintegralCheckGameStart, "window.gameStart = go", "pass", "gameStart() found in scripts"},
      {mintegralCheckGameStart, "mygameStart()", "fail", "gameStart() not found"},
      {mintegralCheckGameClose, "gameClose", "pass", "gameClose() found in scripts"},
      {mintegralCheckGameClose, "GameClose()", "fail", "gameClose() not found"},
  };
  for (const auto& c : cases) {
    auto got = c.check(c.scripts);
    EXPECT_EQ(got.Status, c.status) << c.scripts;
    EXPECT_EQ(got.Detail, c.detail) << c.scripts;
  }
}

// An onload attribute calling gameReady() passes on any element, even among other calls. A call
// found only in scripts warns, and the bare word in text fails.
TEST(MintegralChecks, GameReadyWiring) {
  struct Case {
    std::string html, scripts;
    std::string status;
  };
  const Case cases[] = {
      {"<body onload='init();gameReady()'>", "", "pass"},  // attribute alone passes
      {"<img ONLOAD = \"gameReady()\">", "", "pass"},      // any element's onload counts
      {"<body>", "gameReady();", "warn"},
      {"<body onload=\"init()\">gameReady", "", "fail"},
  };
  for (const auto& c : cases) EXPECT_EQ(mintegralCheckGameReady(c.html, c.scripts).Status, c.status) << c.html;
  EXPECT_EQ(mintegralCheckGameReady("", "gameReady()").Detail,
            "gameReady() found but not wired to body onload - Mintegral requires onload=\"gameReady()\"");
  EXPECT_EQ(mintegralCheckGameReady("", "").Detail, "gameReady() not found");
}

// URLs come from src, href, action and CSS url() in any case, and repeats count once. The detail
// names at most two; for example, four URLs show two plus "(+2 more)". Data URLs and # links are
// not counted.
TEST(MintegralChecks, FileHandlingListsExternalURLs) {
  struct Case {
    std::string html;
    std::string status, detail;
  };
  const Case cases[] = {
      {"<img src=\"data:image/png;base64,AAAA\"><a href=\"#x\">", "pass",
       "All assets are inline - no external URLs detected"},
      {"<img src='http://a/1.png'><img SRC = \"http://a/1.png\"><link href=\"https://b/c.css\">"
       "<div style=\"background:url(http://a/1.png)\">",
       "fail", "2 external URL(s): http://a/1.png, https://b/c.css"},
      {"<form action='https://a/'><i style=\"background: url( 'http://b/x.png' )\"></i>"
       "<script src=\"http://c/s.js\"></script><style>p{background:URL(https://d/y.png)}</style>",
       "fail", "4 external URL(s): https://a/, http://b/x.png (+2 more)"},
      {"<img src=\"https://only.one/x.png\">", "fail", "1 external URL(s): https://only.one/x.png"},
  };
  for (const auto& c : cases) {
    auto got = mintegralCheckFileHandling(c.html);
    EXPECT_EQ(got.Status, c.status) << c.html;
    EXPECT_EQ(got.Detail, c.detail) << c.html;
  }
}

// KB is bytes / 1024 rounded half to even, so 1536 gives 2 and 512 gives 0. A ZIP over 5242880
// bytes fails. Extra files warn in archive order, and a nested page fails, naming the first found.
// In the last case only the location and ZIP size problems are reported.
TEST(MintegralChecks, FileSpec) {
  struct Case {
    const char* what;
    std::vector<mintegralZipEntry> entries;
    int64_t zipSize;
    std::string status, detail;
  };
  const Case cases[] = {
      {"root page only", {entry("index.html", 2048)}, 1536, "pass", "index.html 2 KB, ZIP 2 KB"},
      {"extra files in archive order",
       {entry("assets/a.png"), entry("index.html", 512), entry("b.js")},
       1024,
       "warn",
       "index.html 0 KB, ZIP 1 KB; 2 extra file(s) in ZIP (assets/a.png, b.js)"},
      {"nested page",
       {entry("x/a.js"), entry("game/index.html"), entry("b/index.html")},
       10,
       "fail",
       "index.html found at 'game/index.html' - must be at ZIP root"},
      {"upper-case root page", {entry("INDEX.HTML")}, 10, "fail", "index.html not found in ZIP"},
      {"ZIP at the limit", {entry("index.html", 100)}, 5242880, "pass", "index.html 0 KB, ZIP 5120 KB"},
      {"ZIP over the limit", {entry("index.html", 100)}, 5242881, "fail", "ZIP size 5.00 MB exceeds 5 MB limit"},
      {"page over the limit",
       {entry("index.html", 6291456)},
       3000000,
       "fail",
       "index.html 6.00 MB uncompressed exceeds 5 MB"},
      {"everything wrong",
       {entry("a/index.html", 99999999)},
       7340032,
       "fail",
       "index.html found at 'a/index.html' - must be at ZIP root; ZIP size 7.00 MB exceeds 5 MB limit"},
  };
  for (const auto& c : cases) {
    auto got = mintegralCheckFileSpec(c.entries, c.zipSize);
    EXPECT_EQ(got.Status, c.status) << c.what;
    EXPECT_EQ(got.Detail, c.detail) << c.what;
  }
}

// The limit uses the entry's third field, not the length of its data.
TEST(MintegralChecks, FileSpecUsesHeaderSizeNotData) {
  mintegralZipEntry page{"index.html", 10, 5242881, "short"};
  EXPECT_EQ(mintegralCheckFileSpec({page}, 10).Detail, "index.html 5.00 MB uncompressed exceeds 5 MB");
}

// Reads pass. setItem calls, even with spaces around the dot and parenthesis, and cookie
// assignments fail. The detail follows a fixed order, not script order.
TEST(MintegralChecks, Storage) {
  struct Case {
    std::string scripts, status, detail;
  };
  const Case cases[] = {
      {"localStorage.getItem('a'); var c = document.cookie;", "pass", "No persistent storage writes detected"},
      {"document.cookie='a=1'; localStorage . setItem ('k', 1); sessionStorage.setItem('s', 2)", "fail",
       "Forbidden storage write(s): localStorage.setItem, sessionStorage.setItem, document.cookie write"},
      {"window.sessionStorage.setItem('x', 1)", "fail", "Forbidden storage write(s): sessionStorage.setItem"},
  };
  for (const auto& c : cases) {
    auto got = mintegralCheckStorage(c.scripts);
    EXPECT_EQ(got.Status, c.status) << c.scripts;
    EXPECT_EQ(got.Detail, c.detail) << c.scripts;
  }
}

TEST(MintegralChecks, NumberFormatsRoundAsPrintf) {
  struct Case {
    double value;
    const char* two;
    const char* none;
  };
  const Case cases[] = {
      {0.5, "0.50", "0"},                                                        // ties go to even
      {1.5, "1.50", "2"},           {2.5, "2.50", "2"},   {1.005, "1.00", "1"},  // 1.005 is stored just below the tie
      {0.125, "0.12", "0"},         {0.375, "0.38", "0"}, {5242881.0 / 1048576, "5.00", "5"},
      {1023.0 / 1024, "1.00", "1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formatFixed2(c.value), c.two) << c.value;
    EXPECT_EQ(formatFixed0(c.value), c.none) << c.value;
  }
}

// Bodies of script elements in any case are joined with line feeds, so the empty external script
// adds a leading "\n". An unclosed element and "<scripts>" give nothing.
TEST(MintegralChecks, ExtractScripts) {
  struct Case {
    std::string html, want;
  };
  const Case cases[] = {
      {"<script src=a.js></script><SCRIPT type=x>one\n</Script><script>two</script>", "\none\n\ntwo"},
      {"<scripts>no</scripts><script>unclosed", ""},
      {"<script>a = '\xff';</script>", "a = '\xff';"},  // bytes that are not UTF-8 stay visible
  };
  for (const auto& c : cases) EXPECT_EQ(mintegralExtractScripts(c.html), c.want) << c.html;
}

// The snippet is a fixed 96 bytes. It goes right after each opening head tag in any case with its
// attributes kept, or in front of the page plus a line feed when there is no head. "<header>" is
// not a head tag.
TEST(MintegralChecks, InjectMonitoring) {
  const std::string scripts(mintegralMonitoringScripts);
  EXPECT_EQ(scripts.size(), 96u);
  struct Case {
    std::string html, want;
  };
  const Case cases[] = {
      {"", scripts + "\n"},
      {"<p>x</p>", scripts + "\n<p>x</p>"},
      {"<HEAD lang=\"en\"><title>t</title>", "<HEAD lang=\"en\">\n" + scripts + "<title>t</title>"},
      {"<header>x</header>", scripts + "\n<header>x</header>"},
      {"<head></head><head>", "<head>\n" + scripts + "</head><head>\n" + scripts},
  };
  for (const auto& c : cases) EXPECT_EQ(injectMintegralMonitoring(c.html), c.want) << c.html;
}

// The nine check IDs come back in this fixed order.
TEST(MintegralChecks, RunAllInOrder) {
  auto checks = runMintegralStaticChecks(goodPage, {entry("index.html", 400)}, 300);
  std::vector<std::string> ids;
  for (const auto& c : checks) {
    ids.push_back(c.ID);
    EXPECT_EQ(c.Status, "pass") << c.ID << ": " << c.Detail;
  }
  EXPECT_EQ(ids, (std::vector<std::string>{"html-requirements", "cta-method", "game-end", "game-ready", "game-start",
                                           "game-close", "file-handling", "file-spec", "storage"}));
}

}  // namespace
