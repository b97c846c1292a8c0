/*
 * Rewrites exported Playworks pages with byte patterns. Cleanup trims after the first </html>,
 * drops the remote-debugging script, empties the stats.js URL, strips crossorigin and module type
 * attributes, and turns console.error calls into console.warn. A network variant then gets the
 * head block, a per-network body flag or onload call, and a replaced install function. A final
 * cleanup keeps one plain mraid.js or exitapi.js element where the network needs it and removes
 * such elements elsewhere. Each pass takes the text by value and returns it, so one buffer moves
 * through the chain.
 */
#include "tools/playworks/transform.h"

#include "tools/playworks/scripts.h"
#include "tools/playworks/text_edit.h"

namespace {

// The public build of the stats.js performance monitor that exports load.
constexpr std::string_view kStatsURL = "https://mrdoob.github.io/stats.js/build/stats.min.js";

const BytePattern kHTMLClose("html close", R"((?i)</html\s*>)");
const BytePattern kDebugToken("remote-debugging token", R"((?i)insertYourRemoteDebuggingTokenHere)");
const BytePattern kScriptOpen("script open", R"((?i)<script\b[^>]*>)");
const BytePattern kScriptClose("script close", R"((?i)</script>)");
const BytePattern kStatsScript("stats.js URL", "(?i)" + RE2::QuoteMeta(kStatsURL));
// The match includes the white space before the attribute and its value in double-quoted,
// single-quoted or bare form.
const BytePattern kCrossorigin("crossorigin", R"((?i)\s+crossorigin(?:\s*=\s*("[^"]*"|'[^']*'|[^\s>]+))?)");
const BytePattern kModuleType("module type", R"((?i)\s+type\s*=\s*["']module["'])");
const BytePattern kConsoleError("console.error", R"(\bconsole\.error\s*\()");
const BytePattern kHeadClose("head close", R"((?i)</head>)");
const BytePattern kBodyOpen("body open", R"((?i)<body\b([^>]*)>)");

// Words every match of the attribute and call patterns holds; the patterns
// are tried only where these are found.
const BytePattern kCrossoriginWord("crossorigin word", "(?i)crossorigin");
const BytePattern kTypeWord("type word", "(?i)type");
const BytePattern kModuleWord("module word", "(?i)module");
constexpr std::string_view kConsoleErrorWord = "console.error";

constexpr std::string_view kInstallAssignment = "Luna.Unity.Playable.InstallFullGame=function";

// RE2's \s.
bool isPatternSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

// A match of the attribute patterns begins with the white space right before
// the attribute's name; its leftmost start is where that run begins.
auto spaceBefore(const RE2& name) {
  // For `<script  crossorigin>`, the word is found at 10 and the start walks back over two spaces
  // to 8; the next scan resumes at 11. The walk stops at from, so it never reaches into text
  // already replaced.
  return [&name](std::string_view text, size_t scan, size_t from) -> std::optional<MatchCandidate> {
    while (auto found = findMatch(text, name, scan)) {
      size_t start = found->begin;
      while (start > from && isPatternSpace(text[start - 1])) --start;
      // A word with no white space right before it cannot begin a match, so the scan moves on.
      if (start < found->begin) return MatchCandidate{start, found->begin + 1};
      scan = found->begin + 1;
    }
    return std::nullopt;
  };
}

std::optional<MatchCandidate> consoleErrorCall(std::string_view text, size_t scan, size_t) {
  size_t at = findLiteral(text, kConsoleErrorWord, scan);
  if (at == std::string_view::npos) return std::nullopt;
  // Every match begins with the literal, so its position is the only candidate, and the search
  // resumes one byte later.
  return MatchCandidate{at, at + 1};
}

std::string scriptSrcPattern(std::string_view fileName) {
  // The element must be empty apart from white space; the white space after it is part of the
  // match, so removing it leaves no blank line.
  return R"((?i)<script\b[^>]*\bsrc\s*=\s*["'])" + RE2::QuoteMeta(fileName) + R"(["'][^>]*>\s*</script>\s*)";
}

const BytePattern kMraidScript("mraid.js script", scriptSrcPattern("mraid.js"));
const BytePattern kExitapiScript("exitapi.js script", scriptSrcPattern("exitapi.js"));

// Removes each script element whose content holds the export's
// remote-debugging placeholder, with the white space after it. Only that
// element goes: scripts before it (often the whole runtime) stay.
std::string removeRemoteDebuggingScript(std::string text) {
  // Without the token, no script element is touched.
  auto token = findMatch(text, kDebugToken);
  if (!token) return text;
  InPlaceEdit edit(text);
  size_t from = 0;
  while (auto open = findMatch(text, kScriptOpen, from)) {
    auto close = findMatch(text, kScriptClose, open->end);
    if (!close) break;
    // The token lies before this element's content, so the next token after the open tag is the
    // one to test.
    if (token->begin < open->end) {
      token = findMatch(text, kDebugToken, open->end);
      if (!token) break;
    }
    from = close->end;
    // A token at or after this element's close belongs to a later element, so this one stays.
    if (token->begin >= close->begin) continue;
    while (from < text.size() && isPatternSpace(text[from])) ++from;
    // The edit runs from the open tag through the white space after the close tag.
    edit.replace(open->begin, from, "");
  }
  edit.finish();
  return text;
}

// The de-duplication walk for one script pattern.
std::string dedupeScript(std::string text, const RE2& pattern, std::string_view fileName, bool required) {
  bool kept = false;
  std::string plain = "<script src=\"" + std::string(fileName) + "\"></script>";
  // The first match becomes the plain element and every later match becomes empty.
  text = replaceEachMatch(std::move(text), pattern, [&](std::string_view, TextSpan) -> std::string_view {
    if (required && !kept) {
      kept = true;
      return plain;
    }
    return {};
  });
  // When no element was found, one is added before </head>.
  if (required && !kept) return injectPlayworksBeforeHeadClose(std::move(text), plain);
  return text;
}

}  // namespace

std::string trimPlayworksAfterFirstHTMLClose(std::string text) {
  // Everything after the first </html> is dropped; without one the text stays whole.
  if (auto close = findMatch(text, kHTMLClose)) text.resize(close->end);
  return text;
}

std::string cleanupPlayworksHTML(std::string text) {
  text = trimPlayworksAfterFirstHTMLClose(std::move(text));
  text = removeRemoteDebuggingScript(std::move(text));
  // An empty data URL makes the stats.js script load and run nothing.
  text = replaceAllMatches(std::move(text), kStatsScript, "data:text/javascript,");
  text = replaceMatchesAtCandidates(std::move(text), kCrossorigin, "", spaceBefore(kCrossoriginWord));
  // The module pass runs only when the word appears anywhere.
  if (findMatch(text, kModuleWord))
    text = replaceMatchesAtCandidates(std::move(text), kModuleType, "", spaceBefore(kTypeWord));
  // White space before the parenthesis goes too: "console.error (x)" becomes "console.warn(x)".
  return replaceMatchesAtCandidates(std::move(text), kConsoleError, "console.warn(", consoleErrorCall);
}

std::string removePlayworksNetworkScripts(std::string text) {
  text = replaceAllMatches(std::move(text), kMraidScript, "");
  return replaceAllMatches(std::move(text), kExitapiScript, "");
}

std::string sanitizePlayworksHTML(std::string text) {
  return removePlayworksNetworkScripts(cleanupPlayworksHTML(std::move(text)));
}

std::string injectPlayworksBeforeHeadClose(std::string text, std::string_view block) {
  auto close = findMatch(text, kHeadClose);
  // Without </head>, the block goes at the very start.
  return insertAt(std::move(text), close ? close->begin : 0, std::string(block) + "\n");
}

std::string injectPlayworksAfterBodyOpen(std::string text, std::string_view block) {
  // Without a body tag, the block goes at the very start.
  if (auto open = findMatch(text, kBodyOpen)) return insertAt(std::move(text), open->end, "\n" + std::string(block));
  return insertAt(std::move(text), 0, std::string(block) + "\n");
}

std::optional<playworksOnloadAttr> findPlayworksOnloadAttr(std::string_view attributes) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  auto isNamePart = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  };
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  constexpr std::string_view name = "onload";

  size_t start = std::string_view::npos;
  // The name is matched without regard to case, and a hit preceded by a name character, as in
  // "xonload", is skipped.
  for (size_t i = 0; i + name.size() <= attributes.size(); ++i) {
    bool same = true;
    for (size_t k = 0; k < name.size() && same; ++k) same = lower(attributes[i + k]) == name[k];
    if (!same) continue;
    if (i > 0 && isNamePart(attributes[i - 1])) {
      i += name.size() - 1;
      continue;
    }
    start = i;
    break;
  }
  // Only the first free-standing "onload" is considered. If it lacks "=" or a quoted value,
  // nothing is found, even when a later one has them.
  if (start == std::string_view::npos) return std::nullopt;

  size_t i = start + name.size();
  while (i < attributes.size() && isSpace(attributes[i])) ++i;
  if (i >= attributes.size() || attributes[i] != '=') return std::nullopt;
  ++i;
  while (i < attributes.size() && isSpace(attributes[i])) ++i;
  if (i >= attributes.size() || (attributes[i] != '"' && attributes[i] != '\'')) return std::nullopt;
  char quote = attributes[i];
  size_t valueStart = i + 1;
  size_t valueEnd = attributes.find(quote, valueStart);
  if (valueEnd == std::string_view::npos) return std::nullopt;
  // All positions are offsets into attributes; end lies just past the closing quote.
  return playworksOnloadAttr{start, valueEnd + 1, quote, valueStart, valueEnd};
}

std::string addPlayworksBodyOnload(std::string text, std::string_view call) {
  re2::StringPiece groups[2];
  if (!kBodyOpen.Match(text, 0, text.size(), RE2::UNANCHORED, groups, 2))
    return insertAt(std::move(text), 0, "<body onload=\"" + std::string(call) + "\">\n");
  size_t tagBegin = groups[0].data() - text.data();
  size_t tagEnd = tagBegin + groups[0].size();
  size_t attrsBegin = groups[1].data() - text.data();
  std::string_view attributes(groups[1].data(), groups[1].size());

  auto onload = findPlayworksOnloadAttr(attributes);
  if (!onload) {
    // The existing attributes are kept as written, and the new attribute is appended.
    std::string tag = "<body" + std::string(attributes) + " onload=\"" + std::string(call) + "\">";
    return text.replace(tagBegin, tagEnd - tagBegin, tag);
  }
  std::string_view value = attributes.substr(onload->valueStart, onload->valueEnd - onload->valueStart);
  // The check is on substrings, so "x();gameReady()" already counts as having the call.
  if (value.find(call) != std::string_view::npos) return text;
  std::string attribute = "onload=";
  attribute += onload->quote;
  attribute += value;
  attribute += ';';
  attribute += call;
  attribute += onload->quote;
  // The value keeps its quote and gets the call appended: onload="init()" becomes
  // onload="init();gameReady()".
  return text.replace(attrsBegin + onload->start, onload->end - onload->start, attribute);
}

std::string replacePlayworksCTAScript(std::string text, std::string_view code) {
  size_t install = std::string::npos;
  // The last assignment in the page is the one replaced.
  for (size_t at = findLiteral(text, kInstallAssignment); at != std::string::npos;
       at = findLiteral(text, kInstallAssignment, at + 1))
    install = at;
  if (install == std::string::npos) return text;
  // The enclosing element is found through the bare, exact "<script>" and "</script>" texts, so a
  // tag with attributes or another letter case is not found.
  size_t open = text.rfind("<script>", install);
  if (open == std::string::npos) return text;
  size_t close = text.find("</script>", install);
  if (close == std::string::npos) return text;
  std::string scripts = buildPlayworksConsoleRestoreScript() + buildPlayworksCTAScript(code);
  // The whole element is replaced by the console restore script followed by the network's install
  // script.
  return text.replace(open, close + std::string_view("</script>").size() - open, scripts);
}

std::string dedupePlayworksScriptSrc(std::string text, std::string_view fileName, bool required) {
  // The two files the converter asks for have their patterns compiled once.
  if (fileName == "mraid.js") return dedupeScript(std::move(text), kMraidScript, fileName, required);
  if (fileName == "exitapi.js") return dedupeScript(std::move(text), kExitapiScript, fileName, required);
  // Other file names compile their pattern on every call.
  BytePattern pattern("script src", scriptSrcPattern(fileName));
  return dedupeScript(std::move(text), pattern, fileName, required);
}

std::string finalizePlayworksNetworkHTML(std::string text, std::string_view code) {
  text = cleanupPlayworksHTML(std::move(text));
  // Both passes run for every code, so a page holding both loaders keeps only the one its network
  // uses.
  text = dedupePlayworksScriptSrc(std::move(text), "mraid.js", playworksIsMraidNetwork(code));
  return dedupePlayworksScriptSrc(std::move(text), "exitapi.js", playworksIsExitapiNetwork(code));
}

std::string transformPlayworksHTML(std::string text, std::string_view code) {
  return transformSanitizedPlayworksHTML(sanitizePlayworksHTML(std::move(text)), code);
}

std::string transformSanitizedPlayworksHTML(std::string text, std::string_view code) {
  // The head block goes in first. The final cleanup then keeps its loader element, or the page's
  // own one if that comes earlier, and removes every other copy.
  text = injectPlayworksBeforeHeadClose(std::move(text), playworksHeadBlock(code));
  // Only vu, mtg and tt get a body change.
  if (code == "vu") {
    text = injectPlayworksAfterBodyOpen(std::move(text), "<script>window.__VUNGLE__=true;</script>");
  } else if (code == "mtg") {
    text = addPlayworksBodyOnload(std::move(text), "gameReady()");
  } else if (code == "tt") {
    text = injectPlayworksAfterBodyOpen(std::move(text), "<script>window.__TIKTOK__=true;</script>");
  }
  // The install function is replaced after the body changes and before the final cleanup.
  text = replacePlayworksCTAScript(std::move(text), code);
  return finalizePlayworksNetworkHTML(std::move(text), code);
}
