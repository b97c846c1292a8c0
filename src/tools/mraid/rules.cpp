/*
 * Runs the MRAID rule table over one HTML page. checkMraid builds one MraidCheckInput from the
 * page with invalid bytes replaced, its inline script text, the first line of each mraid.name(
 * call, and one hit vector from each PatternSet pass. Every rule in table order reads that input
 * and returns an issue or nothing, and issues come back in table order. The two enums index the
 * hit vectors, so they must stay in step with the pattern arrays. toJson turns issues and per-file
 * results into the JSON the scan stream sends.
 */
#include "tools/mraid/rules.h"

#include <array>
#include <string>

#include "tools/mraid/pattern_set.h"
#include "tools/mraid/targets.h"
#include "tools/scanner/pattern.h"
#include "tools/scanner/text.h"

// The patterns every rule may ask about are searched for once per file, in
// one combined pass over the page text and one over the script text; the rules
// then read the answers. The patterns built from a name (listeners, supports
// checks, function guards, lifecycle names, useCustomClose) are built once,
// since their names are fixed. The results are those of searching each
// pattern on its own when the rule asks.

namespace {

// Shared by every rule and copied into each issue's Reference.
constexpr std::string_view reference = "GUIDE.md, MRAID 3.0 specification, and MRAID 3.0 Best Practices Guide.";

// Patterns on the page text, in the order of pagePatterns().
enum PagePattern : size_t {
  // Each value is its pattern's position in pagePatterns(), so a new pattern goes in at the same
  // place in both, and the array size grows with it.
  JsReference,
  MraidWord,
  ViewportMeta,
  AnchorHref,
  CloseWord,
  RejectedScriptAttribute,
  GameReady,
  GameStart,
  GameEnd,
  GameClose,
};

// Patterns on the script text, in the order of scriptPatterns().
enum ScriptPattern : size_t {
  // Each value is its pattern's position in scriptPatterns(); the same rule of keeping both in
  // step applies.
  TypeofGuard,
  DomReadyGate,
  ReadyListener,
  ErrorListener,
  ExposureChangeListener,
  ViewableChangeListener,
  AudioVolumeChangeListener,
  SizeChangeListener,
  StateChangeListener,
  StorePictureSupport,
  CalendarSupport,
  LocationSupport,
  VpaidSupport,
  ExpandFunctionGuard,
  ResizeFunctionGuard,
  OrientationFunctionGuard,
  ReadyTimeout,
  LateDetection,
  LocationNavigation,
  BrowserNavigation,
  OpenGuard,
  GetStateIsLoading,
  LoadingIsGetState,
  NumericVolumeCheck,
  GetStateNotLoading,
  VariableNotLoading,
  OpenVideoUrl,
  TwoPartExpand,
  UseCustomCloseName,
  ConsoleError,
};

// (?i)\bNAME\b: the name as a whole word in any letter case.
std::string lifecyclePattern(std::string_view name) {
  // QuoteMeta makes every character of the name literal; "gameReady" gives (?i)\bgameReady\b.
  return R"re((?i)\b)re" + RE2::QuoteMeta(re2::StringPiece(name.data(), name.size())) + R"re(\b)re";
}

std::string listenerPattern(std::string_view event) {
  // listenerPattern("ready") matches mraid.addEventListener("ready" and also MRAID .
  // addEventListener ( 'ready': any case, spaces around the dot and parenthesis, either quote.
  return R"re((?i)mraid\s*\.\s*addEventListener\s*\(\s*['"])re" +
         RE2::QuoteMeta(re2::StringPiece(event.data(), event.size())) + R"re(['"])re";
}

std::string supportPattern(std::string_view feature) {
  // The same shape for mraid.supports("feature"), as in supportPattern("calendar").
  return R"re((?i)mraid\s*\.\s*supports\s*\(\s*['"])re" +
         RE2::QuoteMeta(re2::StringPiece(feature.data(), feature.size())) + R"re(['"])re";
}

std::string functionGuardPattern(std::string_view method) {
  std::string m = RE2::QuoteMeta(re2::StringPiece(method.data(), method.size()));
  // Two forms count as a guard: typeof mraid.NAME compared with == or === against "function", or
  // with != or !== against "undefined". Each form allows an optional "window." before mraid.
  return R"re((?i)typeof\s+(window\s*\.\s*)?mraid\s*\.\s*)re" + m +
         R"re(\s*={2,3}\s*['"]function['"]|typeof\s+(window\s*\.\s*)?mraid\s*\.\s*)re" + m +
         R"re(\s*!={1,2}\s*['"]undefined['"])re";
}

const PatternSet& pagePatterns() {
  static const std::array<NamedPattern, 10> patterns{{
      {"mraid-js-reference", R"re((?i)\bmraid\.js\b)re"},
      {"mraid-reference", R"re((?i)\bmraid\b)re"},
      {"viewport-meta", R"re((?i)<meta\b[^>]*\bname\s*=\s*['"]viewport['"][^>]*>)re"},
      {"open-api anchor href", R"re((?i)<a\b[^>]*\bhref\s*=)re"},
      {"close-api words", R"re((?i)\b(close|dismiss|skip)\b)re"},
      {"output-script-hygiene", R"re((?i)<script\b[^>]*(\btype\s*=\s*['"]module['"]|\bcrossorigin\b))re"},
      {"lifecycle gameReady", lifecyclePattern("gameReady")},
      {"lifecycle gameStart", lifecyclePattern("gameStart")},
      {"lifecycle gameEnd", lifecyclePattern("gameEnd")},
      {"lifecycle gameClose", lifecyclePattern("gameClose")},
  }};
  // Compiled on the first call only; a function-local static is initialised once even when scans
  // run at the same time.
  static const PatternSet set(patterns);
  return set;
}

const PatternSet& scriptPatterns() {
  // ready-timeout-fallback uses (?s), so a setTimeout( anywhere before or after any mraid in the
  // script counts. late-mraid-detection lacks (?s), so its pair must share a line.
  static const std::array<NamedPattern, 30> patterns{{
      {"mraid-typeof-guard", R"re((?i)typeof\s+(window\s*\.\s*)?mraid\s*!={1,2}\s*['"]undefined['"])re"},
      {"dom-ready-gate",
       R"re((?i)document\s*\.\s*readyState|DOMContentLoaded|\bwindow\s*\.\s*(addEventListener\s*\(\s*['"]load['"]|onload\b))re"},
      {"listener ready", listenerPattern("ready")},
      {"listener error", listenerPattern("error")},
      {"listener exposureChange", listenerPattern("exposureChange")},
      {"listener viewableChange", listenerPattern("viewableChange")},
      {"listener audioVolumeChange", listenerPattern("audioVolumeChange")},
      {"listener sizeChange", listenerPattern("sizeChange")},
      {"listener stateChange", listenerPattern("stateChange")},
      {"supports storePicture", supportPattern("storePicture")},
      {"supports calendar", supportPattern("calendar")},
      {"supports location", supportPattern("location")},
      {"supports vpaid", supportPattern("vpaid")},
      {"function guard expand", functionGuardPattern("expand")},
      {"function guard resize", functionGuardPattern("resize")},
      {"function guard setOrientationProperties", functionGuardPattern("setOrientationProperties")},
      {"ready-timeout-fallback", R"re((?is)setTimeout\s*\(.*mraid|mraid.*setTimeout\s*\()re"},
      {"late-mraid-detection",
       R"re((?i)(setInterval\s*\(|setTimeout\s*\(|requestAnimationFrame\s*\().*(window\s*\.\s*mraid|\bmraid\b)|(window\s*\.\s*mraid|\bmraid\b).*(setInterval\s*\(|setTimeout\s*\(|requestAnimationFrame\s*\())re"},
      {"location navigation", R"re((?i)\blocation\s*\.\s*(href|assign|replace)\b)re"},
      {"browser navigation", R"re((?i)\bwindow\s*\.\s*open\s*\()re"},
      {"open guard",
       R"re((?i)typeof\s+(window\s*\.\s*)?mraid\s*\.\s*open\s*={2,3}\s*['"]function['"]|typeof\s+(window\s*\.\s*)?mraid\s*\.\s*open\s*!={1,2}\s*['"]undefined['"])re"},
      {"ready-gate getState loading", R"re((?i)mraid\s*\.\s*getState\s*\(\s*\)\s*={0,2}\s*['"]loading['"])re"},
      {"ready-gate loading getState", R"re((?i)['"]loading['"]\s*={0,2}\s*mraid\s*\.\s*getState\s*\(\s*\))re"},
      {"audio-volume-change numeric check", R"re((?i)typeof\s+\w+\s*={2,3}\s*['"]number['"]|!=\s*null|!==\s*null)re"},
      {"open loading guard getState",
       R"re((?i)mraid\s*\.\s*getState\s*\(\s*\)\s*!={1,2}\s*['"]loading['"]|['"]loading['"]\s*!={1,2}\s*mraid\s*\.\s*getState\s*\(\s*\)|typeof\s+(window\s*\.\s*)?mraid\s*\.\s*getState\s*!={1,2}\s*['"]function['"])re"},
      {"open loading guard variable", R"re((?i)\b\w+\s*!={1,2}\s*['"]loading['"]|['"]loading['"]\s*!={1,2}\s*\w+\b)re"},
      {"open-video-url", R"re((?i)mraid\s*\.\s*open\s*\(\s*[^)]*\.(mp4|m4v|mov|webm|avi|m3u8)(['"`?#)]|$))re"},
      {"two-part-expand", R"re((?i)mraid\s*\.\s*expand\s*\(\s*[^)\s])re"},
      {"use-custom-close", "(?i)useCustomClose"},
      {"console-error", R"re((?i)\bconsole\s*\.\s*error\s*\()re"},
  }};
  static const PatternSet set(patterns);
  return set;
}

// A variable compared equal to "loading" followed, within 500 characters of
// any kind, by window.open(. Its bounded repeat makes a large automaton, so
// it is kept out of the combined pass and searched only when a rule needs it.
const RE2& loadingThenWindowOpen() {
  static const FixedPattern re("open loading guard window.open",
                               R"re((?is)\b\w+\s*={2,3}\s*['"]loading['"].{0,500}\bwindow\s*\.\s*open\s*\()re");
  return re;
}

}  // namespace

// Everything a rule reads about one file.
struct MraidCheckInput {
  // page and script view checkMraid's locals, and calls is a reference, so an input is valid only
  // during that call.
  std::string_view path;
  std::string_view page;
  std::string_view script;
  const MraidCallLines& calls;
  // Indexed by PagePattern and ScriptPattern through onPage and inScript.
  std::vector<bool> pageHits;
  std::vector<bool> scriptHits;

  bool onPage(PagePattern p) const { return pageHits[p]; }
  bool inScript(ScriptPattern p) const { return scriptHits[p]; }
};

namespace {

// The shared predicates, named as the rules speak of them.

bool mentionsMraid(const MraidCheckInput& in) { return in.onPage(MraidWord); }

// The number of non-overlapping mraid.js references, counted up to 2.
int mraidCountJSReferences(const MraidCheckInput& in) {
  // The combined pass already says whether any reference exists, so pages without one skip the
  // search loop.
  if (!in.onPage(JsReference)) return 0;
  const RE2& re = pagePatterns().pattern(JsReference);
  re2::StringPiece text(in.page.data(), in.page.size());
  re2::StringPiece match;
  int count = 0;
  size_t pos = 0;
  // Counting stops at 2, since the rules only tell none, one and several apart: a page with three
  // references gives 2. The pattern cannot match empty text, so each step moves pos forward.
  while (count < 2 && pos <= text.size() && re.Match(text, pos, text.size(), RE2::UNANCHORED, &match, 1)) {
    ++count;
    pos = static_cast<size_t>(match.data() - text.data()) + match.size();
  }
  return count;
}

// calls uses std::less<>, so the string_view is looked up without building a string. Names match
// in the case written, so mraid.GetState( does not count as getState.
bool mraidHasCall(const MraidCheckInput& in, std::string_view name) { return in.calls.contains(name); }

int64_t mraidLine(const MraidCheckInput& in, std::string_view name) {
  // 0 stands for no call; mraidIssueFrom then leaves the issue without a line.
  auto it = in.calls.find(name);
  return it == in.calls.end() ? 0 : it->second;
}

bool mraidHasReadyGate(const MraidCheckInput& in) {
  // Any one counts: a ready listener, or getState() compared with "loading" in either order.
  return in.inScript(ReadyListener) || in.inScript(GetStateIsLoading) || in.inScript(LoadingIsGetState);
}

bool mraidHasReadyStateFallback(const MraidCheckInput& in) {
  // Needs both a ready listener and a getState call; either one alone leaves the fallback missing.
  return in.inScript(ReadyListener) && mraidHasCall(in, "getState");
}

bool mraidHasAudioVolumeSafeHandling(const MraidCheckInput& in) {
  // NumericVolumeCheck is a script-wide search, so a null or number check anywhere counts, not
  // only inside the listener.
  return in.inScript(AudioVolumeChangeListener) && in.inScript(NumericVolumeCheck);
}

bool mraidHasOpenLoadingGuard(const MraidCheckInput& in) {
  // Cheapest checks first. The loadingThenWindowOpen search, kept out of the combined pass, runs
  // only when getState is called and neither combined-pass guard matched.
  if (in.inScript(GetStateNotLoading)) return true;
  if (!mraidHasCall(in, "getState")) return false;
  if (in.inScript(VariableNotLoading)) return true;
  return RE2::PartialMatch(re2::StringPiece(in.script.data(), in.script.size()), loadingThenWindowOpen());
}

std::optional<mraidIssue> report(const mraidRule& rule, bool fires, int64_t line = 0) {
  // The default line of 0 gives an issue without a line.
  if (!fires) return std::nullopt;
  return mraidIssueFrom(rule, line);
}

// The rules, in table order.

std::optional<mraidIssue> jsMissing(const MraidCheckInput& in, const mraidRule& r) {
  // Only paths mraidIsNetworkTarget accepts must reference mraid.js; a duplicate below is reported
  // for any path.
  return report(r, mraidIsNetworkTarget(in.path) && mraidCountJSReferences(in) == 0);
}
std::optional<mraidIssue> jsDuplicate(const MraidCheckInput& in, const mraidRule& r) {
  return report(r, mraidCountJSReferences(in) >= 2);
}
// The trailing underscore keeps this apart from the reference constant above.
std::optional<mraidIssue> reference_(const MraidCheckInput& in, const mraidRule& r) {
  return report(r, !mentionsMraid(in));
}
std::optional<mraidIssue> viewportMeta(const MraidCheckInput& in, const mraidRule& r) {
  return report(r, !in.onPage(ViewportMeta));
}
std::optional<mraidIssue> typeofGuard(const MraidCheckInput& in, const mraidRule& r) {
  // Most rules from here on fire only when the page mentions mraid at all. A page without the word
  // gets the mraid-reference issue and none of these.
  return report(r, mentionsMraid(in) && !in.inScript(TypeofGuard));
}
std::optional<mraidIssue> domReadyGate(const MraidCheckInput& in, const mraidRule& r) {
  return report(r, mentionsMraid(in) && !in.inScript(DomReadyGate));
}
std::optional<mraidIssue> readyGate(const MraidCheckInput& in, const mraidRule& r) {
  return report(r, mentionsMraid(in) && !mraidHasReadyGate(in));
}
std::optional<mraidIssue> readyStateFallback(const MraidCheckInput& in, const mraidRule& r) {
  return report(r, mentionsMraid(in) && !mraidHasReadyStateFallback(in));
}
std::optional<mraidIssue> readyTimeoutFallback(const MraidCheckInput& in, const mraidRule& r) {
  return report(r, mentionsMraid(in) && !in.inScript(ReadyTimeout));
}
std::optional<mraidIssue> lateMraidDetection(const MraidCheckInput& in, const mraidRule& r) {
  return report(r, mentionsMraid(in) && !in.inScript(LateDetection));
}
std::optional<mraidIssue> errorListener(const MraidCheckInput& in, const mraidRule& r) {
  return report(r, mentionsMraid(in) && !in.inScript(ErrorListener));
}
std::optional<mraidIssue> viewability(const MraidCheckInput& in, const mraidRule& r) {
  // Needs an exposureChange listener plus either an isViewable call or a viewableChange listener.
  // exposureChange with viewableChange passes; viewableChange alone fires.
  bool chain =
      in.inScript(ExposureChangeListener) && (mraidHasCall(in, "isViewable") || in.inScript(ViewableChangeListener));
  return report(r, mentionsMraid(in) && !chain);
}
std::optional<mraidIssue> audioVolumeChange(const MraidCheckInput& in, const mraidRule& r) {
  return report(r, mentionsMraid(in) && !mraidHasAudioVolumeSafeHandling(in));
}
std::optional<mraidIssue> openApi(const MraidCheckInput& in, const mraidRule& r) {
  // Any <a href= in the page, or location.href, assign or replace in the scripts, fires.
  // window.open fires only when no mraid.open call exists.
  return report(r, in.onPage(AnchorHref) || in.inScript(LocationNavigation) ||
                       (in.inScript(BrowserNavigation) && !mraidHasCall(in, "open")));
}
std::optional<mraidIssue> openGuardedFallback(const MraidCheckInput& in, const mraidRule& r) {
  // With mraid.open called, three things must all be present: a typeof guard on open, a
  // loading-state guard and a window.open fallback. Missing any one fires at the line of the first
  // open call.
  bool fires = mraidHasCall(in, "open") &&
               (!in.inScript(OpenGuard) || !mraidHasOpenLoadingGuard(in) || !in.inScript(BrowserNavigation));
  return report(r, fires, mraidLine(in, "open"));
}
std::optional<mraidIssue> openVideoUrl(const MraidCheckInput& in, const mraidRule& r) {
  // The line is that of the first mraid.open call; any playVideo call silences the rule.
  return report(r, in.inScript(OpenVideoUrl) && !mraidHasCall(in, "playVideo"), mraidLine(in, "open"));
}
std::optional<mraidIssue> closeApi(const MraidCheckInput& in, const mraidRule& r) {
  // Any of the words close, dismiss or skip on the page, in text or markup, calls for an
  // mraid.close call.
  return report(r, in.onPage(CloseWord) && !mraidHasCall(in, "close"));
}
std::optional<mraidIssue> unloadFallback(const MraidCheckInput& in, const mraidRule& r) {
  return report(r, mentionsMraid(in) && !mraidHasCall(in, "unload"));
}
std::optional<mraidIssue> resizeProperties(const MraidCheckInput& in, const mraidRule& r) {
  return report(r, mraidHasCall(in, "resize") && !mraidHasCall(in, "setResizeProperties"), mraidLine(in, "resize"));
}
std::optional<mraidIssue> useCustomClose(const MraidCheckInput& in, const mraidRule& r) {
  // Either a call or the bare word in the scripts fires; with only the word, there is no call line
  // and the issue has none.
  return report(r, mraidHasCall(in, "useCustomClose") || in.inScript(UseCustomCloseName),
                mraidLine(in, "useCustomClose"));
}
std::optional<mraidIssue> twoPartExpand(const MraidCheckInput& in, const mraidRule& r) {
  // The pattern asks for expand( followed by an argument that is not white space or ")".
  return report(r, in.inScript(TwoPartExpand), mraidLine(in, "expand"));
}
std::optional<mraidIssue> expandSupport(const MraidCheckInput& in, const mraidRule& r) {
  return report(r, mraidHasCall(in, "expand") && !in.inScript(ExpandFunctionGuard), mraidLine(in, "expand"));
}
std::optional<mraidIssue> resizeSupport(const MraidCheckInput& in, const mraidRule& r) {
  return report(r, mraidHasCall(in, "resize") && !in.inScript(ResizeFunctionGuard), mraidLine(in, "resize"));
}
std::optional<mraidIssue> storePictureSupport(const MraidCheckInput& in, const mraidRule& r) {
  return report(r, mraidHasCall(in, "storePicture") && !in.inScript(StorePictureSupport),
                mraidLine(in, "storePicture"));
}
std::optional<mraidIssue> calendarSupport(const MraidCheckInput& in, const mraidRule& r) {
  return report(r, mraidHasCall(in, "createCalendarEvent") && !in.inScript(CalendarSupport),
                mraidLine(in, "createCalendarEvent"));
}
std::optional<mraidIssue> locationSupport(const MraidCheckInput& in, const mraidRule& r) {
  return report(r, mraidHasCall(in, "getLocation") && !in.inScript(LocationSupport), mraidLine(in, "getLocation"));
}
std::optional<mraidIssue> vpaidSupport(const MraidCheckInput& in, const mraidRule& r) {
  return report(r, mraidHasCall(in, "initVpaid") && !in.inScript(VpaidSupport), mraidLine(in, "initVpaid"));
}
std::optional<mraidIssue> orientationSupport(const MraidCheckInput& in, const mraidRule& r) {
  return report(r, mraidHasCall(in, "setOrientationProperties") && !in.inScript(OrientationFunctionGuard),
                mraidLine(in, "setOrientationProperties"));
}
std::optional<mraidIssue> sizeChange(const MraidCheckInput& in, const mraidRule& r) {
  bool sized = false;
  // The assignment inside the condition leaves sized true at the first method found and stops the
  // loop; with none called, it ends false.
  for (auto name : {"getMaxSize", "getScreenSize", "resize", "expand", "setOrientationProperties"})
    if ((sized = mraidHasCall(in, name))) break;
  return report(r, sized && !in.inScript(SizeChangeListener));
}
std::optional<mraidIssue> stateChange(const MraidCheckInput& in, const mraidRule& r) {
  bool changes = false;
  // Same pattern as sizeChange: changes becomes true at the first of these calls found.
  for (auto name : {"expand", "resize", "close"})
    if ((changes = mraidHasCall(in, name))) break;
  return report(r, changes && !in.inScript(StateChangeListener));
}
std::optional<mraidIssue> outputScriptHygiene(const MraidCheckInput& in, const mraidRule& r) {
  return report(r, in.onPage(RejectedScriptAttribute));
}
std::optional<mraidIssue> consoleError(const MraidCheckInput& in, const mraidRule& r) {
  return report(r, in.inScript(ConsoleError));
}
std::optional<mraidIssue> lifecycleStubs(const MraidCheckInput& in, const mraidRule& r) {
  // These patterns search the whole page text, so a name written in markup or text also counts.
  static constexpr std::array<std::pair<std::string_view, PagePattern>, 4> signals{
      {{"gameReady", GameReady}, {"gameStart", GameStart}, {"gameEnd", GameEnd}, {"gameClose", GameClose}}};
  std::string missing;
  for (const auto& [name, pattern] : signals) {
    if (in.onPage(pattern)) continue;
    if (!missing.empty()) missing += ", ";
    missing += name;
  }
  // A page with only gameReady gets " Missing: gameStart, gameEnd, gameClose." appended to the
  // rule's detail.
  if (missing.empty()) return std::nullopt;
  mraidIssue issue = mraidIssueFrom(r, 0);
  issue.Detail += " Missing: " + missing + ".";
  return issue;
}

// Table order is the order of checkMraid's issues. Each entry gives an id, a severity, a title, a
// detail, the reference and the check that decides it.
constexpr std::array<mraidRule, 33> rules{{
    {"mraid-js-missing", "requirement", "mraid.js reference not found",
     "MRAID creatives for AppLovin, ironSource, and Unity must request mraid.js early in the generated HTML.",
     reference, jsMissing},
    {"mraid-js-duplicate", "requirement", "Multiple mraid.js references found",
     "Request mraid.js exactly once; duplicate references can inject multiple MRAID libraries and slow or destabilize "
     "the ad.",
     reference, jsDuplicate},
    {"mraid-reference", "requirement", "MRAID API reference not found",
     "Playable HTML should use the injected mraid object when it depends on an MRAID container.", reference,
     reference_},
    {"viewport-meta", "best-practice", "Viewport meta tag not found",
     "MRAID creatives should include a mobile viewport meta tag so the ad scales predictably on mobile WebViews.",
     reference, viewportMeta},
    {"mraid-typeof-guard", "requirement", "MRAID object is not guarded",
     "Guard MRAID access with typeof mraid !== \"undefined\" or an equivalent window.mraid guard before making MRAID "
     "calls.",
     reference, typeofGuard},
    {"dom-ready-gate", "requirement", "DOM readiness is not guarded",
     "MRAID startup should wait for DOM readiness as well as MRAID readiness before building or binding rich media "
     "content.",
     reference, domReadyGate},
    {"ready-gate", "requirement", "MRAID ready state is not guarded",
     "Gate ad startup behind mraid.ready, or call startup immediately only when mraid.getState() is not loading.",
     reference, readyGate},
    {"ready-state-fallback", "requirement", "MRAID ready listener/state fallback pair not found",
     "Use both mraid.addEventListener(\"ready\", ...) and mraid.getState() so startup works when ready fires before "
     "the listener attaches.",
     reference, readyStateFallback},
    {"ready-timeout-fallback", "best-practice", "MRAID ready timeout fallback not found",
     "A timeout fallback prevents startup hangs when a container never fires ready.", reference, readyTimeoutFallback},
    {"late-mraid-detection", "best-practice", "Late MRAID injection detection not found",
     "Poll or retry briefly for late window.mraid injection before deciding the creative is running without MRAID.",
     reference, lateMraidDetection},
    {"error-listener", "best-practice", "No MRAID error listener found",
     "Listen for mraid error events so unsupported or failed MRAID calls can be logged or handled gracefully.",
     reference, errorListener},
    {"viewability", "best-practice", "MRAID viewability fallback chain not found",
     "Use exposureChange for MRAID 3.0 and keep viewableChange or isViewable() as MRAID 2.0 fallback before starting "
     "animation, audio, video, or timers.",
     reference, viewability},
    {"audio-volume-change", "best-practice", "audioVolumeChange handling not found",
     "Listen for audioVolumeChange and ignore null values; only apply volume math when the value is numeric.",
     reference, audioVolumeChange},
    {"open-api", "requirement", "Browser navigation used instead of mraid.open",
     "Use mraid.open(url) for click-through navigation inside an MRAID ad container; avoid hyperlinks, location "
     "redirects, and unguarded browser navigation.",
     reference, openApi},
    {"open-guarded-fallback", "requirement", "mraid.open guarded fallback not found",
     "Guard mraid.open with function/state checks and provide a window.open fallback when MRAID is unavailable or "
     "still loading.",
     reference, openGuardedFallback},
    {"open-video-url", "best-practice", "mraid.open appears to target video media",
     "Use mraid.playVideo(url) for native video playback cases instead of mraid.open(videoUrl).", reference,
     openVideoUrl},
    {"close-api", "best-practice", "No mraid.close call found",
     "If the creative renders its own close control, wire that control to mraid.close().", reference, closeApi},
    {"unload-fallback", "best-practice", "No mraid.unload graceful failure path found",
     "Use mraid.unload() when the ad cannot run or refuses to show, instead of leaving a broken or blank creative.",
     reference, unloadFallback},
    {"resize-properties", "requirement", "mraid.resize used without setResizeProperties",
     "Call mraid.setResizeProperties(...) before mraid.resize(); otherwise the container should emit an error.",
     reference, resizeProperties},
    {"use-custom-close", "best-practice", "Deprecated useCustomClose found",
     "MRAID 3.0 ignores useCustomClose; the host provides the mandatory close control.", reference, useCustomClose},
    {"two-part-expand", "best-practice", "Two-part expand appears to be used",
     "Two-part expandable ads are deprecated in MRAID 3.0; use self-contained one-part expandables.", reference,
     twoPartExpand},
    {"expand-support", "requirement", "mraid.expand used without function guard",
     "Guard mraid.expand with a function check before using expand behavior.", reference, expandSupport},
    {"resize-support", "requirement", "mraid.resize used without function guard",
     "Guard mraid.resize with a function check before using resize behavior.", reference, resizeSupport},
    {"store-picture-support", "requirement", "storePicture used without supports check",
     "Call mraid.supports(\"storePicture\") before mraid.storePicture(...).", reference, storePictureSupport},
    {"calendar-support", "requirement", "createCalendarEvent used without supports check",
     "Call mraid.supports(\"calendar\") before mraid.createCalendarEvent(...).", reference, calendarSupport},
    {"location-support", "requirement", "getLocation used without supports check",
     "Call mraid.supports(\"location\") before mraid.getLocation(). Do not use HTML5 geolocation as a substitute in "
     "MRAID.",
     reference, locationSupport},
    {"vpaid-support", "requirement", "VPAID integration used without supports check",
     "Call mraid.supports(\"vpaid\") before mraid.initVpaid(...).", reference, vpaidSupport},
    {"orientation-support", "best-practice", "Orientation properties set without function guard",
     "Guard mraid.setOrientationProperties with a function check before requiring orientation behavior.", reference,
     orientationSupport},
    {"size-change", "best-practice", "No sizeChange listener found",
     "Listen for sizeChange when layout depends on container size, resize, expand, or orientation behavior.", reference,
     sizeChange},
    {"state-change", "best-practice", "No stateChange listener found",
     "Listen for stateChange when using expand, resize, close, or other state-changing container behavior.", reference,
     stateChange},
    {"output-script-hygiene", "requirement", "Rejected script attributes found",
     "Playable output should not contain type=\"module\" or crossorigin on script tags; ad networks can reject ES "
     "modules/CORS attributes.",
     reference, outputScriptHygiene},
    {"console-error", "best-practice", "console.error found",
     "The ship checklist expects no console.error calls in output; use guarded logging or remove debug error logs "
     "before submission.",
     reference, consoleError},
    {"lifecycle-stubs", "requirement", "Playable lifecycle signals not found",
     "Expose or call gameReady, gameStart, gameEnd, and gameClose so network preview tools can detect the playable "
     "lifecycle.",
     reference, lifecycleStubs},
}};

}  // namespace

// The span views the static table, so it stays valid for the whole run.
std::span<const mraidRule> mraidRules() { return rules; }

mraidIssue mraidIssueFrom(const mraidRule& rule, int64_t line) {
  // The rule's text is copied into owned strings. Line starts at 0 and is set only for a positive
  // line, so 0 and negatives both mean none.
  mraidIssue issue{
      std::string(rule.ID),       std::string(rule.Severity), std::string(rule.Title), std::string(rule.Detail), 0,
      std::string(rule.Reference)};
  if (line > 0) issue.Line = line;
  return issue;
}

std::vector<mraidIssue> checkMraid(std::string_view rawPage, std::string_view path) {
  std::string replaced;
  // replaced is the storage handed to withInvalidBytesReplaced; it lives as long as page here,
  // since page may view it.
  std::string_view page = withInvalidBytesReplaced(rawPage, replaced);
  // Both the script text and the call lines come from the cleaned page. The call lines cover the
  // whole page, not only the scripts.
  std::string script = extractMraidScriptText(page);
  MraidCallLines calls = collectMraidCallLines(page);
  // Each PatternSet runs once per file here; every rule afterwards only reads the hit vectors.
  MraidCheckInput in{path, page, script, calls, pagePatterns().matches(page), scriptPatterns().matches(script)};
  std::vector<mraidIssue> issues;
  for (const auto& rule : rules)
    if (auto issue = rule.Check(in, rule)) issues.push_back(std::move(*issue));
  return issues;
}

Json toJson(const mraidIssue& issue) {
  Json out = Json::object();
  out["id"] = issue.ID;
  out["severity"] = issue.Severity;
  out["title"] = issue.Title;
  out["detail"] = issue.Detail;
  // line is left out when 0, which is how report marks an issue without a line.
  if (issue.Line != 0) out["line"] = issue.Line;
  out["reference"] = issue.Reference;
  return out;
}

Json toJson(const mraidResult& result) {
  Json issues = Json::array();
  for (const auto& issue : result.Issues) issues.push_back(toJson(issue));
  // ok is true exactly when no rule fired.
  return Json{{"file", result.File}, {"ok", result.Issues.empty()}, {"issues", std::move(issues)}};
}
