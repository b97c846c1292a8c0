// The MRAID rule table, the page views the rules read and the folder test.
#include <gtest/gtest.h>
#include <re2/re2.h>

#include <algorithm>
#include <random>

#include "tools/mraid/page_inputs.h"
#include "tools/mraid/pattern_set.h"
#include "tools/mraid/rules.h"
#include "tools/mraid/targets.h"

namespace {

// Issue IDs in the order checkMraid returned them, for whole-list comparison.
std::vector<std::string> ids(const std::vector<mraidIssue>& issues) {
  std::vector<std::string> out;
  for (const auto& i : issues) out.push_back(i.ID);
  return out;
}

// Returns the first issue with that ID, or nullptr if none has it. The pointer stays valid only
// while the vector lives unchanged.
const mraidIssue* find(const std::vector<mraidIssue>& issues, std::string_view id) {
  for (const auto& i : issues)
    if (i.ID == id) return &i;
  return nullptr;
}

// A page that follows every rule: no rule fires on it.
const std::string goodPage = R"(<!DOCTYPE html><html><head>
<meta name="viewport" content="width=device-width">
<script src="mraid.js"></script></head><body>
<script>
function gameReady() {} function gameStart() {} function gameEnd() {} function gameClose() {}
function start() { gameReady(); gameStart(); }
function openStore(url) {
  if (typeof mraid.open === "function" && mraid.getState() !== "loading") { mraid.open(url); }
  else { window.open(url); }
}
function boot() {
  if (typeof mraid !== "undefined") {
    mraid.addEventListener("error", function () {}); mraid.addEventListener("stateChange", function () {});
    mraid.addEventListener("exposureChange", function () {});
    mraid.addEventListener("viewableChange", function () {});
    mraid.addEventListener("audioVolumeChange", function (v) { if (v !== null) {} });
    if (mraid.getState() === "loading") mraid.addEventListener("ready", start); else start();
  } else { mraid.unload(); }
}
setTimeout(function () { if (window.mraid) boot(); }, 50);
if (document.readyState === "complete") boot();
function finish() { mraid.close(); }
</script></body></html>)";

}  // namespace

// The table order is fixed, and the issue lists in these tests follow it. Other tests reach rules
// by position: index 4 is mraid-typeof-guard and index 18 is resize-properties, so inserting a
// rule shifts them.
TEST(MraidRules, TableOrderAndTexts) {
  const std::vector<std::string> expected = {"mraid-js-missing",
                                             "mraid-js-duplicate",
                                             "mraid-reference",
                                             "viewport-meta",
                                             "mraid-typeof-guard",
                                             "dom-ready-gate",
                                             "ready-gate",
                                             "ready-state-fallback",
                                             "ready-timeout-fallback",
                                             "late-mraid-detection",
                                             "error-listener",
                                             "viewability",
                                             "audio-volume-change",
                                             "open-api",
                                             "open-guarded-fallback",
                                             "open-video-url",
                                             "close-api",
                                             "unload-fallback",
                                             "resize-properties",
                                             "use-custom-close",
                                             "two-part-expand",
                                             "expand-support",
                                             "resize-support",
                                             "store-picture-support",
                                             "calendar-support",
                                             "location-support",
                                             "vpaid-support",
                                             "orientation-support",
                                             "size-change",
                                             "state-change",
                                             "output-script-hygiene",
                                             "console-error",
                                             "lifecycle-stubs"};
  std::vector<std::string> got;
  // Every rule shares one reference text and has one of two severities.
  for (const auto& rule : mraidRules()) {
    got.emplace_back(rule.ID);
    EXPECT_EQ(rule.Reference, "GUIDE.md, MRAID 3.0 specification, and MRAID 3.0 Best Practices Guide.");
    EXPECT_TRUE(rule.Severity == "requirement" || rule.Severity == "best-practice") << rule.ID;
  }
  EXPECT_EQ(got, expected);
  EXPECT_EQ(mraidRules()[4].Detail,
            "Guard MRAID access with typeof mraid !== \"undefined\" or an equivalent window.mraid guard before "
            "making MRAID calls.");
}

TEST(MraidRules, GoodPageHasNoIssues) {
  // With a path inside a supported network folder the good page yields no issue at all.
  // EachRuleFiresAndStaysSilent relies on this as its baseline.
  EXPECT_EQ(ids(checkMraid(goodPage, "/ads/unity/index.html")), std::vector<std::string>{});
}

TEST(MraidRules, PlainPageInUnityFolder) {
  const std::string page =
      "<html><head><meta name='viewport' content='width=device-width'></head>"
      "<body><h1>Hello</h1></body></html>";
  auto issues = checkMraid(page, "/ads/unity/index.html");
  // On a page with no MRAID use, only three rules fire: the missing script tag, the missing MRAID
  // reference and the missing lifecycle functions. The lifecycle detail lists all four missing
  // names in fixed order.
  EXPECT_EQ(ids(issues), (std::vector<std::string>{"mraid-js-missing", "mraid-reference", "lifecycle-stubs"}));
  EXPECT_EQ(issues.back().Detail,
            "Expose or call gameReady, gameStart, gameEnd, and gameClose so network preview tools can detect the "
            "playable lifecycle. Missing: gameReady, gameStart, gameEnd, gameClose.");
  // Outside network folders and without a network suffix the file is not a target.
  EXPECT_EQ(ids(checkMraid(page, "/ads/web/index.html")),
            (std::vector<std::string>{"mraid-reference", "lifecycle-stubs"}));
  // With no path given the page is still treated as a target, so mraid-js-missing comes first.
  EXPECT_EQ(ids(checkMraid(page)).front(), "mraid-js-missing");
}

// Each case edits the good page so that one rule fires (or stays silent)
// and checks that rule alone, with its line.
TEST(MraidRules, EachRuleFiresAndStaysSilent) {
  struct Case {
    std::string rule;
    std::string find, replace;  // replaces every find in goodPage; empty find appends replace to the script
    bool fires;
    int64_t line = 0;
  } cases[] = {
      {"mraid-js-missing", "<script src=\"mraid.js\"></script>", "", true},
      {"mraid-js-duplicate", "", "// loads mraid.js once", true},
      {"mraid-reference", "", "", false},
      {"viewport-meta", "name=\"viewport\"", "name=\"view\"", true},
      {"mraid-typeof-guard", "typeof mraid !== \"undefined\"", "typeof mraid === 'undefined'", true},
      {"mraid-typeof-guard", "typeof mraid !== \"undefined\"", "typeof window.mraid != 'undefined'", false},
      {"dom-ready-gate", "document.readyState", "document.state", true},
      {"dom-ready-gate", "document.readyState === \"complete\"", "window.onload", false},
      {"ready-gate", "mraid.addEventListener(\"ready\", start)", "start()", true},
      {"ready-gate", "if (mraid.getState() === \"loading\") mraid.addEventListener(\"ready\", start); else",
       "if (mraid.getState() == 'loading') {} else", false},
      {"ready-gate", "if (mraid.getState() === \"loading\") mraid.addEventListener(\"ready\", start); else",
       "if (mraid.getState() === 'loading') {} else", true},
      {"ready-state-fallback", "mraid.getState()", "state()", true},
      {"ready-timeout-fallback", "setTimeout(function () { if (window.mraid) boot(); }, 50);", "boot();", true},
      {"ready-timeout-fallback", "setTimeout(function () { if (window.mraid) boot(); }, 50);",
       "setTimeout(\nboot);\nvar m = window.mraid;", false},
      {"late-mraid-detection", "setTimeout(function () { if (window.mraid) boot(); }, 50);",
       "setInterval(\nboot);\nvar m = window.mraid;\nsetTimeout(go);", true},
      {"error-listener", "\"error\", function", "\"err\", function", true},
      {"viewability", "mraid.addEventListener(\"viewableChange\", function () {});", "", true},
      {"viewability", "mraid.addEventListener(\"viewableChange\", function () {});", "mraid.isViewable();", false},
      {"audio-volume-change", "v !== null", "v > 0", true},
      {"audio-volume-change", "v !== null", "typeof v === 'number'", false},
      {"open-api", "", "var s = '<a class=x href=\"#\">';", true},
      {"open-api", "", "location.href = 'x';", true},
      {"open-api", "mraid.open(url);", "go(url);", true},
      {"open-guarded-fallback", "typeof mraid.open === \"function\"", "mraid.open", true, 8},
      {"open-guarded-fallback", "mraid.getState() !== \"loading\"", "ready", true, 8},
      {"open-guarded-fallback", "mraid.getState() !== \"loading\"", "state != 'loading'", false},
      {"open-guarded-fallback", "window.open(url)", "go(url)", true, 8},
      {"open-video-url", "", "mraid.open('intro.mp4?x=1');", true, 8},
      {"open-video-url", "", "mraid.open('intro.mp4?x=1'); mraid.playVideo('a');", false},
      {"close-api", "mraid.close();", "", false},
      {"close-api", "mraid.close();", "document.body.className = 'close-btn';", true},
      {"unload-fallback", "mraid.unload();", "", true},
      {"resize-properties", "", "\nmraid.resize();", true, 24},
      {"resize-properties", "", "\nmraid.resize(); mraid.setResizeProperties({});", false},
      {"use-custom-close", "", "var note = 'useCustomClose';", true},
      {"use-custom-close", "", "\n\nmraid.useCustomClose(true);", true, 25},
      {"two-part-expand", "", "\nmraid.expand();", false},
      {"two-part-expand", "", "\nmraid.expand('two.html');", true, 24},
      {"expand-support", "", "\nmraid.expand();", true, 24},
      {"expand-support", "", "if (typeof mraid.expand === 'function') mraid.expand();", false},
      {"resize-support", "", "\nmraid.resize();", true, 24},
      {"resize-support", "", "if (typeof window.mraid.resize !== 'undefined') mraid.resize();", false},
      {"store-picture-support", "", "\nmraid.storePicture('a.png');", true, 24},
      {"store-picture-support", "", "mraid.supports('storePicture') && mraid.storePicture('a');", false},
      {"calendar-support", "", "\nmraid.createCalendarEvent({});", true, 24},
      {"calendar-support", "", "mraid.supports(\"calendar\"); mraid.createCalendarEvent({});", false},
      {"location-support", "", "\nmraid.getLocation();", true, 24},
      {"location-support", "", "mraid.supports('location'); mraid.getLocation();", false},
      {"vpaid-support", "", "\nmraid.initVpaid({});", true, 24},
      {"vpaid-support", "", "mraid.supports('vpaid'); mraid.initVpaid({});", false},
      {"orientation-support", "", "\nmraid.setOrientationProperties({});", true, 24},
      {"orientation-support", "",
       "if (typeof mraid.setOrientationProperties == 'function') mraid.setOrientationProperties({});", false},
      {"size-change", "", "mraid.getMaxSize();", true},
      {"size-change", "", "mraid.getMaxSize(); mraid.addEventListener('sizeChange', f);", false},
      {"state-change", "mraid.addEventListener(\"stateChange\", function () {});", "", true},
      {"state-change", "mraid.close();", "", false},
      {"output-script-hygiene", "<script src=\"mraid.js\">", "<script src=\"mraid.js\" crossorigin>", true},
      {"output-script-hygiene", "<script src=\"mraid.js\">", "<script type='module' src=\"mraid.js\">", true},
      {"console-error", "", "console . error('x');", true},
      {"lifecycle-stubs", "function gameEnd() {}", "function gameEndHandler() {}", true},
      {"lifecycle-stubs", "gameStart()", "window.GAMESTART()", false},
  };
  for (const auto& c : cases) {
    std::string page = goodPage;
    if (c.find.empty()) {
      // Inserting just before the last closing script tag keeps the appended code inside the final
      // inline script.
      page.insert(page.find("</script></body>"), c.replace);
    } else {
      // A find that no longer occurs in goodPage would turn the case into a silent no-op, so that
      // is caught first.
      ASSERT_NE(page.find(c.find), std::string::npos) << c.find;
      // The search resumes after the inserted text, so a replacement that contains find is not
      // matched again and the loop cannot run forever.
      for (size_t at = page.find(c.find); at != std::string::npos; at = page.find(c.find, at + c.replace.size()))
        page.replace(at, c.find.size(), c.replace);
    }
    // This path must count as a network target, since mraid-js-missing is expected to fire with
    // it.
    auto issues = checkMraid(page, "/ads/al/index.html");
    const mraidIssue* issue = find(issues, c.rule);
    // Only the named rule is checked; other rules may fire as a side effect of the edit.
    EXPECT_EQ(issue != nullptr, c.fires) << c.rule << " with " << c.replace;
    if (issue) {
      EXPECT_EQ(issue->Line, c.line) << c.rule << " with " << c.replace;
    }
  }
}

TEST(MraidRules, IssueJsonLeavesOutLineZero) {
  mraidIssue issue = mraidIssueFrom(mraidRules()[18], 0);
  EXPECT_EQ(
      toJson(issue).dump(),
      R"({"id":"resize-properties","severity":"requirement","title":"mraid.resize used without setResizeProperties","detail":"Call mraid.setResizeProperties(...) before mraid.resize(); otherwise the container should emit an error.","reference":"GUIDE.md, MRAID 3.0 specification, and MRAID 3.0 Best Practices Guide."})");
  EXPECT_EQ(toJson(mraidIssueFrom(mraidRules()[18], 12))["line"], 12);
  // A result with no issues is ok true with an empty issues array.
  EXPECT_EQ(toJson(mraidResult{"a.html", {}}).dump(), R"({"file":"a.html","ok":true,"issues":[]})");
}

// Script bodies are joined with newlines in page order, and tags match case-insensitively with any
// attributes. A src-only script therefore adds an empty part: the second case is "" + "\n" + "one"
// + "\n" + "\ntwo\n".
TEST(MraidPageInputs, ScriptText) {
  struct Case {
    std::string page, script;
  } cases[] = {
      {"<p>no scripts</p>", ""},
      {"<script src=a.js></script><SCRIPT type=x>one</Script>x<script>\ntwo\n</script>", "\none\n\ntwo\n"},
      {"<scripts>no</scripts><script-x>yes</script>", "yes"},
      {"<script>a</script></script><script>unclosed", "a"},
  };
  // <scripts> is no script tag, but <script-x> is one, because a hyphen ends the tag name. An
  // unclosed script and a stray closing tag add nothing.
  for (const auto& c : cases) EXPECT_EQ(extractMraidScriptText(c.page), c.script) << c.page;
}

TEST(MraidPageInputs, CallLines) {
  // The mraid word matches in any case and may have spaces around the dot. Call names keep their
  // own case, so open and Open are separate keys.
  std::string page = "x\nmraid.open('a')\r\n\nMRAID.Open(b) mraid .  resize (1); mraid.resize(2)\n";
  for (int i = 0; i < 26; ++i) page += "\n";
  page += "mraid.resize(3) // mraid\n.expand( and mraid.$x_1(";
  MraidCallLines expected{{"open", 2}, {"Open", 4}, {"resize", 4}, {"$x_1", 32}};
  EXPECT_EQ(collectMraidCallLines(page), expected);
}

// A folder segment must equal a network folder name ignoring case, so unity-build and unity2 do
// not count. A file name can also make a target by its suffix, as game_AL.htm does, but only when
// it comes right before the final extension. An empty path is in no folder but is still a target,
// and Windows style splits on both separators.
TEST(MraidTargets, FolderFilterAndNetworkTarget) {
  struct Case {
    std::string path;
    PathStyle style;
    bool inFolder, target;
  } cases[] = {
      {"/ads/unity/build/index.html", PathStyle::Posix, true, true},
      {"/ads/Unity/index.html", PathStyle::Posix, true, true},
      {"/ads/unity-build/index.html", PathStyle::Posix, false, false},
      {"/ads/unity2/my-unity/x.html", PathStyle::Posix, false, false},
      {"/ads/web/unity.html", PathStyle::Posix, false, false},
      {"/ads/web/game_AL.htm", PathStyle::Posix, false, true},
      {"/ads/web/game_al.html.bak", PathStyle::Posix, false, false},
      {"/ads/web/iron\\x.html", PathStyle::Posix, false, false},
      {"/ads/x\\is/a.html", PathStyle::Posix, true, true},
      {"/ads/\xC4\xB0S/a.html", PathStyle::Posix, true, true},
      {"D:\\ads\\unity\\build\\a.html", PathStyle::Windows, true, true},
      {"D:\\ads\\iron_source/a.html", PathStyle::Windows, true, true},
      {"c:\\a.html", PathStyle::Windows, false, false},
      {"", PathStyle::Posix, false, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isInSupportedMraidFolderPath(c.path, c.style), c.inFolder) << c.path;
    EXPECT_EQ(mraidIsNetworkTarget(c.path, c.style), c.target) << c.path;
  }
}

// The fast paths (one combined pass per text, spans cut by position, lines
// with "mraid" only) answer what the patterns answer one by one.
TEST(MraidPageInputs, FastPathsAgreeWithPlainPatterns) {
  // Pages are glued from pieces chosen to hit tag edges, call syntax, loading comparisons, a lone
  // 0xff byte, multibyte text and carriage returns.
  const std::vector<std::string> pieces = {"<script>",    "</script>",   "<SCRIPT src='x'>",
                                           "mraid",       ".",           "open",
                                           "(",           ")",           "\n",
                                           " ",           "'loading'",   "==",
                                           "!=",          "typeof ",     "window.",
                                           "setTimeout(", "'ready'",     "mraid.addEventListener(",
                                           "\xff",        "é",           "getState()",
                                           "expand",      "'video.mp4'", "`",
                                           "$",           "<a href=",    "useCustomClose",
                                           "\r"};
  // The fixed seed makes all 2000 rounds the same on every run, so a failure reproduces from the
  // printed page.
  std::mt19937 random(7);
  // The reference pattern takes each script tag's body up to the first closing tag after it,
  // across lines and in any case.
  static const RE2 script(R"((?is)<script\b[^>]*>(.*?)</script>)");
  static const RE2 call(R"((?i)\bmraid\s*\.\s*([a-zA-Z_$][\w$]*)\s*\()");
  std::vector<NamedPattern> named = {
      {"a", R"((?is)setTimeout\s*\(.*mraid|mraid.*setTimeout\s*\()"},
      {"b", R"((?i)mraid\s*\.\s*open\s*\(\s*[^)]*\.(mp4|m4v|mov|webm|avi|m3u8)(['"`?#)]|$))"},
      {"c", R"((?i)\b\w+\s*!={1,2}\s*['"]loading['"]|['"]loading['"]\s*!={1,2}\s*\w+\b)"},
      {"d", R"((?i)\bmraid\b)"},
  };
  PatternSet set(named);
  for (int round = 0; round < 2000; ++round) {
    std::string page;
    // random() % 40 gives 0 to 39 pieces, so empty pages are included.
    for (int n = random() % 40; n > 0; --n) page += pieces[random() % pieces.size()];

    std::string expectedScript;
    re2::StringPiece input(page), content;
    bool first = true;
    // FindAndConsume moves the input past each match, collecting every closed script body in
    // order.
    while (RE2::FindAndConsume(&input, script, &content)) {
      if (!first) expectedScript += "\n";
      expectedScript += std::string(content);
      first = false;
    }
    EXPECT_EQ(extractMraidScriptText(page), expectedScript) << page;

    MraidCallLines expectedCalls;
    size_t start = 0;
    // The condition start <= page.size() lets a trailing empty line, or an empty page, run once.
    // When no newline remains, min clamps end to the page size, and start then passes the end.
    for (int64_t line = 1; start <= page.size(); ++line) {
      size_t end = std::min(page.find('\n', start), page.size());
      re2::StringPiece rest(page.data() + start, end - start);
      std::string name;
      while (RE2::FindAndConsume(&rest, call, &name)) expectedCalls.try_emplace(name, line);
      start = end + 1;
    }
    EXPECT_EQ(collectMraidCallLines(page), expectedCalls) << page;

    // matches returns one flag per pattern, in the order given to the constructor. Each flag must
    // equal that pattern's own partial match on the page.
    auto hits = set.matches(page);
    for (size_t i = 0; i < named.size(); ++i)
      EXPECT_EQ(hits[i], RE2::PartialMatch(page, set.pattern(i))) << named[i].pattern << " on " << page;
  }
}
