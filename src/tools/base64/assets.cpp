#include "tools/base64/assets.h"

#include <re2/re2.h>

#include <unordered_set>

#include "tools/scanner/pattern.h"
#include "tools/scanner/text.h"

// The patterns are searched for their whole-match spans only, which RE2
// finds with its fast automaton; the quoted or bracketed value is then cut
// out of the span by position. Asking RE2 for the groups would run its slow
// submatch engine over every value, and inlined data URIs are often
// megabytes long. The cuts below give the groups the patterns define.

namespace {

re2::StringPiece piece(std::string_view text) { return {text.data(), text.size()}; }

// Calls onMatch(span) for each non-overlapping match, in document order.
template <class OnMatch>
void forEachMatch(const RE2& re, std::string_view text, OnMatch&& onMatch) {
  re2::StringPiece whole = piece(text);
  re2::StringPiece match;
  size_t pos = 0;
  while (pos <= text.size() && re.Match(whole, pos, text.size(), RE2::UNANCHORED, &match, 1)) {
    size_t start = static_cast<size_t>(match.data() - text.data());
    onMatch(text.substr(start, match.size()));
    // The patterns cannot match the empty text, so this always moves on.
    pos = start + match.size();
  }
}

bool isPatternSpace(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }

bool allPatternSpace(std::string_view text) {
  for (char c : text)
    if (!isPatternSpace(c)) return false;
  return true;
}

// The value of an attribute match name\s*=\s*("..."|'...'): the span ends
// with the closing quote and the value starts after the matching opening
// quote, which follows the first "=" and its white space.
std::string_view attributeValue(std::string_view span) {
  size_t open = span.find('=') + 1;
  while (isPatternSpace(span[open])) ++open;
  return span.substr(open + 1, span.size() - open - 2);
}

// The value of a url() match: url( \s* ("..." | '...' | [^)]*) \s* ). The
// alternatives are tried in that order, so a quoted form wins when the quote
// is closed and only white space follows it; otherwise the unquoted form
// takes everything after the leading white space.
std::string_view urlValue(std::string_view span) {
  std::string_view inner = span.substr(4, span.size() - 5);
  size_t start = 0;
  while (start < inner.size() && isPatternSpace(inner[start])) ++start;
  if (start < inner.size() && (inner[start] == '"' || inner[start] == '\'')) {
    size_t close = inner.find(inner[start], start + 1);
    if (close != std::string_view::npos && allPatternSpace(inner.substr(close + 1)))
      return inner.substr(start + 1, close - start - 1);
  }
  return inner.substr(start);
}

const RE2& base64DataUri() {
  static const FixedPattern re("base64 data URI", R"re((?i)^data:[^;,]*;base64,)re");
  return re;
}

}  // namespace

bool isAssetReference(std::string_view value) {
  static const FixedPattern mailOrPhone("mailto/tel reference", R"re((?i)^(mailto:|tel:))re");
  if (value.starts_with("#")) return false;
  if (lowerForAsciiCompare(value.substr(0, 32)).starts_with("javascript:")) return false;
  return !RE2::PartialMatch(piece(value), mailOrPhone);
}

std::vector<std::string> findNonBase64Assets(std::string_view rawPage) {
  static const FixedPattern scriptElement("script element", R"re((?is)<script\b[^>]*>.*?</script>)re");
  static const FixedPattern attribute("asset attribute",
                                      R"re((?i)\b(?:src|href|poster|data-src)\s*=\s*("([^"]*)"|'([^']*)'))re");
  static const FixedPattern url("css url()", R"re((?i)url\(\s*(?:"([^"]*)"|'([^']*)'|([^)]*))\s*\))re");

  std::string replaced;
  std::string_view page = withInvalidBytesReplaced(rawPage, replaced);
  std::string text;
  size_t kept = 0;
  forEachMatch(scriptElement, page, [&](std::string_view script) {
    size_t start = static_cast<size_t>(script.data() - page.data());
    text.append(page.substr(kept, start - kept));
    kept = start + script.size();
  });
  text.append(page.substr(kept));

  std::vector<std::string> assets;
  std::unordered_set<std::string_view> seen;
  auto consider = [&](std::string_view raw, bool attributePass) {
    std::string_view value = trimSpace(raw);
    if (value.empty()) return;
    if (attributePass && !isAssetReference(value)) return;
    if (RE2::PartialMatch(piece(value), base64DataUri())) return;
    if (!seen.insert(value).second) return;
    assets.emplace_back(value);
  };
  forEachMatch(attribute, text, [&](std::string_view span) { consider(attributeValue(span), true); });
  forEachMatch(url, text, [&](std::string_view span) { consider(urlValue(span), false); });
  return assets;
}
