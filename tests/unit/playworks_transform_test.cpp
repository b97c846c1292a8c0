// The Playworks page rewrites: whole pages per network against checked-in
// expected outputs (see tests/fixtures/playworks/README.md to regenerate
// them), and tables for the steps whose edge cases matter.
#include <gtest/gtest.h>
#include <re2/re2.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "testing/temp_dir.h"
#include "tools/playworks/networks.h"
#include "tools/playworks/transform.h"

namespace {

// Fixtures are found from this source file's own path, two folders up and then fixtures/playworks,
// so the test depends on __FILE__ holding a usable path.
const std::filesystem::path kFixtures =
    std::filesystem::path(__FILE__).parent_path().parent_path() / "fixtures" / "playworks";

// The next search starts one byte after each hit, so overlapping matches count: "aa" in "aaa"
// gives 2.
size_t count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(PlayworksTransform, EveryNetworkMatchesItsExpectedPage) {
  const std::string source = readFile(kFixtures / "export.html");
  ASSERT_FALSE(source.empty());
  // Any value of PLAYWORKS_UPDATE_GOLDEN rewrites the expected pages instead of comparing them. In
  // that mode only the checks below the if still guard the output.
  const bool update = std::getenv("PLAYWORKS_UPDATE_GOLDEN") != nullptr;
  for (const auto& network : playworksNetworks()) {
    std::string code(network.Code);
    SCOPED_TRACE(code);
    std::string out = transformPlayworksHTML(source, code);
    auto expected = kFixtures / "expected" / ("export_" + code + ".html");
    if (update) {
      std::filesystem::create_directories(expected.parent_path());
      // Binary mode keeps the written bytes identical to out, with no newline translation.
      std::ofstream(expected, std::ios::binary) << out;
    } else {
      EXPECT_EQ(out, readFile(expected));
    }

    // What every variant must hold, whatever the expected files say.
    bool mraid = code == "al" || code == "is";
    bool exitapi = code == "gg" || code == "ap";
    EXPECT_EQ(count(out, "<script src=\"mraid.js\"></script>"), mraid ? 1u : 0u);
    EXPECT_EQ(count(out, "<script src=\"exitapi.js\"></script>"), exitapi ? 1u : 0u);
    // The upper-case MRAID.js spelling must be gone entirely, not just deduplicated.
    EXPECT_EQ(count(out, "MRAID.js"), 0u);
    EXPECT_EQ(out.find("trailing"), std::string::npos);
    EXPECT_EQ(out.find("insertYourRemoteDebuggingTokenHere"), std::string::npos);
    // Removing the debugging script must not take the runtime script that comes before it.
    EXPECT_NE(out.find("var Luna = {Unity"), std::string::npos) << "the runtime before the debugging script stays";
    EXPECT_EQ(out.find("crossorigin"), std::string::npos);
    EXPECT_EQ(out.find("module"), std::string::npos);
    // Lower-case console.error( calls are rewritten, while Console.error with a capital C is left.
    EXPECT_EQ(out.find("console.error("), std::string::npos);
    EXPECT_NE(out.find("Console.error(\"kept\")"), std::string::npos);
    EXPECT_NE(out.find("<script src=\"data:text/javascript,\"></script>"), std::string::npos);
    // Exactly one install function remains after the CTA rewrite.
    EXPECT_EQ(count(out, "Luna.Unity.Playable.InstallFullGame=function"), 1u);
    EXPECT_NE(out.find("window.pi.logCta()"), std::string::npos);
    EXPECT_EQ(out.find("window.open(n||i)"), std::string::npos);
    // Nothing follows the first </html>: the last 7 bytes are that tag.
    EXPECT_EQ(out.rfind("</html>"), out.size() - 7);
  }
}

// Shared by the cleanup and body onload tables; name labels each failure.
struct Case {
  const char* name;
  std::string input;
  std::string expected;
};

TEST(PlayworksTransform, CleanupSteps) {
  const Case cases[] = {
      {"trim after the first html end", "<html>a</HTML >b<html>c</html>", "<html>a</HTML >"},
      {"no html end keeps all", "<p>x</p>", "<p>x</p>"},
      {"debugging script first: the whole element and its trailing space",
       "<head><script>var t='insertYourRemoteDebuggingTokenHere';</script>\n \t<script>run()</script>",
       "<head><script>run()</script>"},
      {"scripts before the debugging script stay",
       "<script src=a></script><script>runtime()</script>\n<SCRIPT "
       "id=d>x('INSERTYOURREMOTEDEBUGGINGTOKENHERE')</Script>"
       "\n<p>",
       "<script src=a></script><script>runtime()</script>\n<p>"},
      {"every debugging script goes",
       "<script>insertYourRemoteDebuggingTokenHere</script><b></b><script>insertYourRemoteDebuggingTokenHere</script>",
       "<b></b>"},
      {"a placeholder outside scripts is left", "<p>insertYourRemoteDebuggingTokenHere</p><script>a</script>",
       "<p>insertYourRemoteDebuggingTokenHere</p><script>a</script>"},
      {"stats.js in any case", "<script src=\"https://MrDoob.GitHub.io/stats.js/build/STATS.min.js\"></script>",
       "<script src=\"data:text/javascript,\"></script>"},
      {"crossorigin in every form",
       "<script crossorigin src=a></script><link\ncrossorigin=\"use-credentials\" href=b><img CROSSORIGIN = 'x' "
       "src=c><a crossorigin=anonymous>",
       "<script src=a></script><link href=b><img src=c><a>"},
      {"module type only", "<script type = 'module' src=x></script><script type=\"text/javascript\"></script>",
       "<script src=x></script><script type=\"text/javascript\"></script>"},
      {"console.error calls, also in strings",
       "console.error (x); myconsole.error(y); Console.error(z); s=\"console.error(\"; console.errors(w)",
       "console.warn(x); myconsole.error(y); Console.error(z); s=\"console.warn(\"; console.errors(w)"},
  };
  for (const auto& c : cases) EXPECT_EQ(cleanupPlayworksHTML(c.input), c.expected) << c.name;
}

// Where the debugging script is the page's first script, the result is what
// the export's pattern itself gives.
TEST(PlayworksTransform, DebuggingScriptFirstIsWhatThePatternGives) {
  std::string page =
      "<html><head><script type=x>let a='insertYourRemoteDebuggingTokenHere'; b('insertYourRemoteDebuggingTokenHere')"
      "</script>  \n<script>keep()</script></head></html>";
  std::string byPattern = page;
  // (?is) makes the match case-insensitive with . spanning newlines; the lazy .*? stops at the
  // first </script>; \s* takes the following "  \n".
  RE2::GlobalReplace(&byPattern, R"((?is)<script\b[^>]*>.*?insertYourRemoteDebuggingTokenHere.*?</script>\s*)", "");
  EXPECT_EQ(cleanupPlayworksHTML(page), byPattern);
}

TEST(PlayworksTransform, NetworkScriptsRemovedOnlyByExactName) {
  // Only a src that is exactly mraid.js or exitapi.js goes, in any case and any quoting, with its
  // following whitespace. lib/mraid.js stays.
  EXPECT_EQ(removePlayworksNetworkScripts("<script src=\"mraid.js\"></script>\n<script src='EXITAPI.JS' defer> "
                                          "</script><script src=\"lib/mraid.js\"></script>"),
            "<script src=\"lib/mraid.js\"></script>");
}

TEST(PlayworksTransform, Injections) {
  // Without a closing head tag the block and a newline lead the page.
  EXPECT_EQ(injectPlayworksBeforeHeadClose("<!DOCTYPE html><p>", "B"), "B\n<!DOCTYPE html><p>");
  // The block goes before the first closing head tag, matched in any case.
  EXPECT_EQ(injectPlayworksBeforeHeadClose("<head></HEAD></head>", "B"), "<head>B\n</HEAD></head>");
  // <bodyx> is not a body tag. The footer goes right after the real opening tag, behind a newline.
  EXPECT_EQ(injectPlayworksAfterBodyOpen("<bodyx><BODY class=a>x", "F"), "<bodyx><BODY class=a>\nFx");
  EXPECT_EQ(injectPlayworksAfterBodyOpen("<p>x", "F"), "F\n<p>x");
}

// The expected values read as offsets: for " onload=\"a()\"" the attribute spans 1 to 13, just
// past the closing quote at 12, with quote " and value 9 to 12 holding a().
TEST(PlayworksTransform, FindOnloadAttribute) {
  struct OnloadCase {
    std::string attributes;
    std::optional<playworksOnloadAttr> expected;
  };
  // The name must stand alone and hold a closed, quoted value. An unquoted onload before a quoted
  // one gives no result at all, and onloadend is another name.
  const OnloadCase cases[] = {
      {"", std::nullopt},
      {" onload=\"a()\"", playworksOnloadAttr{1, 13, '"', 9, 12}},
      {" data-onload=\"x\" ONLOAD \t=\n'y'", playworksOnloadAttr{17, 30, '\'', 28, 29}},
      {" x_onload='a' 9onload='b'", std::nullopt},
      {" onload", std::nullopt},
      {" onload=\"open", std::nullopt},
      {" onload=init onload=\"y\"", std::nullopt},
      {" onloadend=\"y\"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(findPlayworksOnloadAttr(c.attributes), c.expected) << c.attributes;
}

TEST(PlayworksTransform, BodyOnload) {
  // ;gameReady() is appended inside a quoted value unless the value already holds the call. An
  // unquoted onload counts as absent, so a second attribute is added. The name is lower-cased.
  const Case cases[] = {
      {"double-quoted value gets the call", "<body onload=\"init()\">", "<body onload=\"init();gameReady()\">"},
      {"value holding the call stays", "<body onload='start(); gameReady()'>", "<body onload='start(); gameReady()'>"},
      {"no onload: attribute appended", "<body class=\"x\">", "<body class=\"x\" onload=\"gameReady()\">"},
      {"no body tag: one leads the page", "<p>x</p>", "<body onload=\"gameReady()\">\n<p>x</p>"},
      {"data-onload is another name", "<body data-onload=\"x\">", "<body data-onload=\"x\" onload=\"gameReady()\">"},
      {"unquoted onload counts as absent", "<body onload=init>", "<body onload=init onload=\"gameReady()\">"},
      {"name lower-cased, rest of the tag kept", "<BODY id=b ONLOAD = \"a()\" class=c>",
       "<BODY id=b onload=\"a();gameReady()\" class=c>"},
  };
  for (const auto& c : cases) EXPECT_EQ(addPlayworksBodyOnload(c.input, "gameReady()"), c.expected) << c.name;
}

TEST(PlayworksTransform, DedupeScriptSrc) {
  // Scripts whose src equals the name in any case are removed with their trailing whitespace; with
  // keep true exactly one plain tag remains.
  const std::string two = "<head><script async src='MRAID.js'></script>\n<p><script src=\"mraid.js\"></script> </head>";
  EXPECT_EQ(dedupePlayworksScriptSrc(two, "mraid.js", true), "<head><script src=\"mraid.js\"></script><p></head>");
  EXPECT_EQ(dedupePlayworksScriptSrc(two, "mraid.js", false), "<head><p></head>");
  // When no copy exists, the tag and a newline go after <head>, or at the start of a page with no
  // head.
  EXPECT_EQ(dedupePlayworksScriptSrc("<head></head>", "exitapi.js", true),
            "<head><script src=\"exitapi.js\"></script>\n</head>");
  EXPECT_EQ(dedupePlayworksScriptSrc("<script src=\"js/mraid.js\"></script>", "mraid.js", true),
            "<script src=\"mraid.js\"></script>\n<script src=\"js/mraid.js\"></script>");
  // The name is a literal, not a pattern.
  EXPECT_EQ(
      dedupePlayworksScriptSrc("<script src=\"aab.js\"></script><script src=\"a+b.js\"></script>", "a+b.js", false),
      "<script src=\"aab.js\"></script>");
}

TEST(PlayworksTransform, InstallFunctionReplacement) {
  const std::string install = "Luna.Unity.Playable.InstallFullGame=function(){}";
  // The fb network is used for every case below.
  auto replaced = [&](const std::string& page) { return replacePlayworksCTAScript(page, "fb"); };

  EXPECT_EQ(replaced("<script>go()</script>"), "<script>go()</script>");
  // A script tag with attributes, or one never closed (next line), is left unchanged.
  EXPECT_EQ(replaced("<script type=x>" + install + "</script>"), "<script type=x>" + install + "</script>");
  EXPECT_EQ(replaced("<script>" + install), "<script>" + install);

  std::string page = "<script>a;" + install + "</script><p><script>b;" + install + ";c</script><i>";
  std::string out = replaced(page);
  // 8 + 2 + install + 9 + 3 covers "<script>", "a;", the function, "</script>" and "<p>": the
  // first script is kept byte for byte.
  EXPECT_EQ(out.substr(0, 8 + 2 + install.size() + 9 + 3), "<script>a;" + install + "</script><p>");
  // The later of the two scripts is replaced as a whole, so its b; and ;c are gone.
  EXPECT_EQ(out.find("b;"), std::string::npos);
  EXPECT_NE(out.find("FbPlayableAd.onCTAClick();"), std::string::npos);
  EXPECT_EQ(out.substr(out.size() - 3), "<i>");
}

TEST(PlayworksTransform, PageWithoutHeadOrInstallKeepsItsScripts) {
  std::string page = "<!DOCTYPE html><body><script>keep()</script></body>";
  std::string out = transformPlayworksHTML(page, "tt");
  // rfind with start 0 tests for a prefix: with no head, the head block leads the page.
  EXPECT_EQ(out.rfind("<script>(function(){if(typeof window.gameReady", 0), 0u) << "head block leads the page";
  // The tt marker script goes right after <body> and a newline.
  EXPECT_NE(out.find("<body>\n<script>window.__TIKTOK__=true;</script><script>keep()</script>"), std::string::npos);
  // With no install function, no CTA script is added.
  EXPECT_EQ(out.find("logCta"), std::string::npos);
}

}  // namespace
