/*
 * Runs the static Mintegral checks as regular-expression searches over a playable's page text and
 * its ZIP entry list, and rewrites the page so it loads the monitoring scripts. Every pattern is a
 * function-local static Pattern, compiled byte-wise on first use; the process aborts if one does
 * not compile. The checks that read scripts take the text from mintegralExtractScripts, which
 * runMintegralStaticChecks extracts once and passes to each. The HTML, file-handling and file-spec
 * checks read the raw page or the entries instead. Each check returns one mintegralCheck built by
 * pass, warn or fail, with its issues joined into Detail.
 */
#include "tools/mintegral/checks.h"

#include <re2/re2.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Playables are not always valid UTF-8 (a stray Latin-1 byte in a comment is
// common). RE2's UTF-8 mode lets no character class match such a byte, which
// would hide whole scripts from the checks, so the patterns run byte-wise:
// they are ASCII, and their classes and boundaries are ASCII either way.
RE2::Options bytewise() {
  RE2::Options options;
  options.set_encoding(RE2::Options::EncodingLatin1);
  // Compile errors are printed by Pattern's constructor instead, once, together with the pattern
  // text.
  options.set_log_errors(false);
  return options;
}

// A pattern compiled once; a pattern that does not compile is a build mistake.
struct Pattern : RE2 {
  explicit Pattern(const char* pattern) : RE2(pattern, bytewise()) {
    // Each Pattern is a function-local static, so a bad pattern aborts on the first call to the
    // check that owns it.
    if (!ok()) {
      std::fprintf(stderr, "mintegral pattern %s: %s\n", pattern, error().c_str());
      std::abort();
    }
  }
};

// PartialMatch finds the pattern anywhere in text; patterns anchor themselves with ^ or $ where
// they need to.
bool matches(std::string_view text, const RE2& re) { return RE2::PartialMatch(text, re); }

mintegralCheck pass(const char* id, std::string detail) { return {id, "pass", std::move(detail)}; }
mintegralCheck warn(const char* id, std::string detail) { return {id, "warn", std::move(detail)}; }
mintegralCheck fail(const char* id, std::string detail) { return {id, "fail", std::move(detail)}; }

// Separators go only between parts, so {"a","b"} with "; " gives "a; b", and an empty list gives
// an empty string.
std::string join(const std::vector<std::string>& parts, std::string_view separator) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += separator;
    out += parts[i];
  }
  return out;
}

// A check that passes when its pattern occurs in the scripts.
mintegralCheck mentionCheck(std::string_view scripts, const RE2& re, const char* id, const char* name) {
  if (matches(scripts, re)) return pass(id, std::string(name) + "() found in scripts");
  return fail(id, std::string(name) + "() not found");
}

// The 512-byte buffer bounds the result; snprintf cuts anything longer and always ends the text
// with a terminator.
std::string formatFixed(const char* format, double value) {
  char buf[512];
  std::snprintf(buf, sizeof buf, format, value);
  return buf;
}

// Only an entry named exactly index.html counts, and the first one wins; a nested path such as
// game/index.html does not.
const mintegralZipEntry* rootPage(const std::vector<mintegralZipEntry>& entries) {
  for (const auto& e : entries)
    if (e.Name == "index.html") return &e;
  return nullptr;
}

}  // namespace

std::string formatFixed2(double value) { return formatFixed("%.2f", value); }
std::string formatFixed0(double value) { return formatFixed("%.0f", value); }

std::string injectMintegralMonitoring(std::string_view html) {
  // The capture holds the whole opening tag, so its end is where the scripts go; \b keeps <header>
  // from matching.
  static const Pattern headTag(R"(((?i)<head\b[^>]*>))");
  // Built in one buffer: pages run to several megabytes of inline assets.
  std::string out;
  // copied is the offset in html up to which out already holds the input.
  size_t copied = 0;
  re2::StringPiece rest(html.data(), html.size());
  re2::StringPiece tag;
  // FindAndConsume moves rest past each match, so every head tag gets its own copy of the scripts.
  while (RE2::FindAndConsume(&rest, headTag, &tag)) {
    // Reserved on the first match only, with room for two copies of the scripts.
    if (out.empty()) out.reserve(html.size() + 2 * mintegralMonitoringScripts.size());
    // tag points into html, so its end pointer minus html.data() is the tag's end offset; for
    // "<html><head>x" tagEnd is 12, and out becomes "<html><head>", a newline, then the scripts.
    size_t tagEnd = static_cast<size_t>(tag.data() + tag.size() - html.data());
    out.append(html.substr(copied, tagEnd - copied));
    out += '\n';
    out += mintegralMonitoringScripts;
    copied = tagEnd;
  }
  // out stays empty only when no head tag matched, since each match appends at least the scripts;
  // then the scripts lead the page and copied is still 0.
  if (out.empty()) {
    out.reserve(html.size() + mintegralMonitoringScripts.size() + 1);
    out += mintegralMonitoringScripts;
    out += '\n';
  }
  // Copies what follows the last head tag, or the whole page when none matched.
  out.append(html.substr(copied));
  return out;
}

std::string mintegralExtractScripts(std::string_view html) {
  // (?s) lets the lazy body span newlines and (?i) matches <SCRIPT> too; the lazy .*? ends each
  // body at the first closing tag after it.
  static const Pattern scriptElement(R"((?is)<script\b[^>]*>(.*?)</script>)");
  std::vector<std::string> bodies;
  re2::StringPiece rest(html.data(), html.size());
  re2::StringPiece body;
  while (RE2::FindAndConsume(&rest, scriptElement, &body)) bodies.emplace_back(body.data(), body.size());
  // Bodies are joined by newlines, so a src-only script adds an empty line, and a page without
  // scripts gives an empty string.
  return join(bodies, "\n");
}

mintegralCheck mintegralCheckHTML(std::string_view html) {
  // Without (?m), ^ is only the start of the text, so the doctype must open the page after
  // optional whitespace.
  static const Pattern doctype(R"((?i)^\s*<!DOCTYPE\s+html\s*>)");
  static const Pattern charset(R"((?i)<meta\b[^>]*\bcharset\s*=)");
  static const Pattern viewport(R"((?i)<meta\b[^>]*\bname\s*=\s*["']viewport["'])");
  static const Pattern moduleScript(R"((?i)<script\b[^>]*\btype\s*=\s*["']module["'])");
  static const Pattern crossorigin(R"((?i)<script\b[^>]*\bcrossorigin\b)");
  static const Pattern closingHtml(R"((?i)</html\s*>)");
  std::vector<std::string> issues;
  if (!matches(html, doctype)) issues.emplace_back("Missing <!DOCTYPE html>");
  if (!matches(html, charset)) issues.emplace_back("Missing charset meta tag");
  if (!matches(html, viewport)) issues.emplace_back("Missing viewport meta tag");
  // These two count as issues when present; the others count as issues when absent.
  if (matches(html, moduleScript)) issues.emplace_back("type=\"module\" on script tag");
  if (matches(html, crossorigin)) issues.emplace_back("crossorigin attribute on script tag");
  if (!matches(html, closingHtml)) issues.emplace_back("Missing </html> closing tag");
  // All issues are reported together, in the order tested, joined by "; ".
  if (issues.empty()) return pass("html-requirements", "Valid HTML structure");
  return fail("html-requirements", join(issues, "; "));
}

mintegralCheck mintegralCheckCTA(std::string_view scripts) {
  // A reference to window.install or a typeof test on it both count; the \b after install keeps
  // window.installer from matching the first alternative.
  static const Pattern cta(R"(\bwindow\.install\b|\btypeof\s+window\.install)");
  if (matches(scripts, cta)) return pass("cta-method", "window.install() referenced in scripts");
  return fail("cta-method", "window.install() not found - Mintegral CTA requires window.install()");
}

mintegralCheck mintegralCheckGameEnd(std::string_view scripts) {
  // \b on both sides means a longer identifier such as gameEnded does not match.
  static const Pattern gameEnd(R"(\bgameEnd\b)");
  return mentionCheck(scripts, gameEnd, "game-end", "gameEnd");
}

mintegralCheck mintegralCheckGameReady(std::string_view html, std::string_view scripts) {
  static const Pattern mentioned(R"(\bgameReady\b)");
  // Searches the whole page for any onload attribute whose quoted value names gameReady; it is not
  // tied to the body tag.
  static const Pattern onload(R"((?i)\bonload\s*=\s*["'][^"']*\bgameReady\b)");
  // The wired form wins over a plain mention; a mention in scripts only warns.
  if (matches(html, onload)) return pass("game-ready", "gameReady() wired to body onload");
  if (matches(scripts, mentioned))
    return warn("game-ready",
                "gameReady() found but not wired to body onload - Mintegral requires onload=\"gameReady()\"");
  return fail("game-ready", "gameReady() not found");
}

mintegralCheck mintegralCheckGameStart(std::string_view scripts) {
  static const Pattern gameStart(R"(\bgameStart\b)");
  return mentionCheck(scripts, gameStart, "game-start", "gameStart");
}

mintegralCheck mintegralCheckGameClose(std::string_view scripts) {
  static const Pattern gameClose(R"(\bgameClose\b)");
  return mentionCheck(scripts, gameClose, "game-close", "gameClose");
}

mintegralCheck mintegralCheckFileHandling(std::string_view html) {
  // Two alternatives: a quoted src, href or action attribute, captured in the first group, or a
  // CSS url(...) with optional quotes, captured in the second. Only http and https URLs count, so
  // relative and data: URLs pass.
  static const Pattern externalURL(
      R"re((?i)(?:src|href|action)\s*=\s*["'](https?://[^"']+)["']|url\s*\(\s*["']?(https?://[^)"'\s]+))re");
  std::vector<std::string> urls;
  re2::StringPiece rest(html.data(), html.size());
  re2::StringPiece attribute, cssURL;
  while (RE2::FindAndConsume(&rest, externalURL, &attribute, &cssURL)) {
    // Only the group of the alternative that matched is non-empty.
    re2::StringPiece found = attribute.empty() ? cssURL : attribute;
    std::string url(found.data(), found.size());
    bool seen = false;
    // A linear scan keeps first-seen order and drops duplicates.
    for (const auto& u : urls) seen = seen || u == url;
    if (!seen) urls.push_back(std::move(url));
  }
  if (urls.empty()) return pass("file-handling", "All assets are inline - no external URLs detected");
  // At most two URLs are named; five distinct URLs give "5 external URL(s): a, b (+3 more)".
  std::vector<std::string> shown(urls.begin(), urls.begin() + std::min<size_t>(urls.size(), 2));
  std::string detail = std::to_string(urls.size()) + " external URL(s): " + join(shown, ", ");
  if (urls.size() > 2) detail += " (+" + std::to_string(urls.size() - 2) + " more)";
  return fail("file-handling", detail);
}

mintegralCheck mintegralCheckFileSpec(const std::vector<mintegralZipEntry>& entries, int64_t zipSize) {
  // Case-insensitive and anchored at the end, so it finds an index.html under any folder, such as
  // game/Index.html.
  static const Pattern nestedPage(R"((?i)/index\.html$)");
  const mintegralZipEntry* page = rootPage(entries);
  std::vector<std::string> issues;
  // Without a root page, the first nested one is named so the message can say where it is.
  if (!page) {
    const mintegralZipEntry* nested = nullptr;
    for (const auto& e : entries) {
      if (matches(e.Name, nestedPage)) {
        nested = &e;
        break;
      }
    }
    issues.push_back(nested ? "index.html found at '" + nested->Name + "' - must be at ZIP root"
                            : "index.html not found in ZIP");
  }
  // zipSize is signed, so the limit is cast; 6291456 bytes shows as 6.00 MB against the 5 MB
  // limit.
  if (zipSize > static_cast<int64_t>(mintegralSizeLimit))
    issues.push_back("ZIP size " + formatFixed2(static_cast<double>(zipSize) / 1048576) + " MB exceeds 5 MB limit");
  // Only the root page's uncompressed size is checked, and only when that page exists.
  if (page && page->UncompressedSize > mintegralSizeLimit)
    issues.push_back("index.html " + formatFixed2(static_cast<double>(page->UncompressedSize) / 1048576) +
                     " MB uncompressed exceeds 5 MB");
  // Past this line page is non-null, because a missing root page always adds an issue.
  if (!issues.empty()) return fail("file-spec", join(issues, "; "));

  // Sizes are whole KB, rounded by %.0f; 51200 bytes gives "50 KB".
  std::string sizes = "index.html " + formatFixed0(static_cast<double>(page->UncompressedSize) / 1024) + " KB, ZIP " +
                      formatFixed0(static_cast<double>(zipSize) / 1024) + " KB";
  std::vector<std::string> extras;
  // Every entry other than the root page, including nested index.html files, only causes a
  // warning.
  for (const auto& e : entries)
    if (e.Name != "index.html") extras.push_back(e.Name);
  if (extras.empty()) return pass("file-spec", sizes);
  return warn("file-spec",
              sizes + "; " + std::to_string(extras.size()) + " extra file(s) in ZIP (" + join(extras, ", ") + ")");
}

mintegralCheck mintegralCheckStorage(std::string_view scripts) {
  // \s* around the dot and before the parenthesis lets spaced forms such as "localStorage .
  // setItem (" match; reads and removals are not looked for.
  static const Pattern localStorageWrite(R"(\blocalStorage\s*\.\s*setItem\s*\()");
  static const Pattern sessionStorageWrite(R"(\bsessionStorage\s*\.\s*setItem\s*\()");
  static const Pattern cookieWrite(R"(\bdocument\.cookie\s*=)");
  std::vector<std::string> found;
  if (matches(scripts, localStorageWrite)) found.emplace_back("localStorage.setItem");
  if (matches(scripts, sessionStorageWrite)) found.emplace_back("sessionStorage.setItem");
  if (matches(scripts, cookieWrite)) found.emplace_back("document.cookie write");
  if (found.empty()) return pass("storage", "No persistent storage writes detected");
  return fail("storage", "Forbidden storage write(s): " + join(found, ", "));
}

std::vector<mintegralCheck> runMintegralStaticChecks(std::string_view html,
                                                     const std::vector<mintegralZipEntry>& entries, int64_t zipSize) {
  // The scripts are extracted once and shared by the six checks that read them; the braced list
  // fixes the order of the returned checks.
  std::string scripts = mintegralExtractScripts(html);
  return {
      mintegralCheckHTML(html),         mintegralCheckCTA(scripts),
      mintegralCheckGameEnd(scripts),   mintegralCheckGameReady(html, scripts),
      mintegralCheckGameStart(scripts), mintegralCheckGameClose(scripts),
      mintegralCheckFileHandling(html), mintegralCheckFileSpec(entries, zipSize),
      mintegralCheckStorage(scripts),
  };
}
