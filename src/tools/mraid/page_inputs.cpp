#include "tools/mraid/page_inputs.h"

#include <re2/re2.h>

#include <algorithm>

#include "tools/scanner/pattern.h"

std::string extractMraidScriptText(std::string_view page) {
  static const FixedPattern scriptElement("mraid script element", R"((?is)<script\b[^>]*>(.*?)</script>)");
  static constexpr std::string_view closeTag = "</script>";

  // Only the span of each element is asked for, which RE2 finds with its
  // fast automaton; the content is then cut out by position: it starts after
  // the first ">" (the end of the opening tag, which [^>]* cannot cross) and
  // ends before the closing tag. Asking RE2 for the group instead would run
  // its slow submatch engine over every script, often megabytes long.
  std::string script;
  bool first = true;
  size_t pos = 0;
  re2::StringPiece match;
  while (pos <= page.size() && scriptElement.Match(re2::StringPiece(page.data(), page.size()), pos, page.size(),
                                                   RE2::UNANCHORED, &match, 1)) {
    size_t start = static_cast<size_t>(match.data() - page.data());
    size_t end = start + match.size();
    size_t contentStart = page.find('>', start) + 1;
    size_t contentEnd = end - closeTag.size();
    if (!first) script += '\n';
    script.append(page.substr(contentStart, contentEnd - contentStart));
    first = false;
    pos = end;
  }
  return script;
}

namespace {

// Where the next "mraid" in any ASCII letter case starts, or npos. Every call
// the call pattern finds contains one, so lines without it can be skipped.
size_t findMraidWord(std::string_view text, size_t from) {
  static constexpr std::string_view word = "mraid";
  for (size_t i = text.find_first_of("mM", from); i != std::string_view::npos; i = text.find_first_of("mM", i + 1)) {
    if (i + word.size() > text.size()) return std::string_view::npos;
    bool same = true;
    for (size_t k = 1; k < word.size() && same; ++k) same = (text[i + k] | 0x20) == word[k];
    if (same) return i;
  }
  return std::string_view::npos;
}

}  // namespace

MraidCallLines collectMraidCallLines(std::string_view page) {
  static const FixedPattern call("mraid call", R"((?i)\bmraid\s*\.\s*([a-zA-Z_$][\w$]*)\s*\()");

  MraidCallLines lines;
  int64_t lineNumber = 1;
  size_t counted = 0;  // newlines before this offset are in lineNumber
  for (size_t hit = findMraidWord(page, 0); hit != std::string_view::npos;) {
    size_t lineStart = page.rfind('\n', hit);
    lineStart = lineStart == std::string_view::npos ? 0 : lineStart + 1;
    size_t lineEnd = page.find('\n', hit);
    if (lineEnd == std::string_view::npos) lineEnd = page.size();
    lineNumber += std::count(page.begin() + counted, page.begin() + lineStart, '\n');
    counted = lineStart;

    re2::StringPiece line(page.data() + lineStart, lineEnd - lineStart);
    re2::StringPiece groups[2];
    size_t pos = 0;
    while (pos <= line.size() && call.Match(line, pos, line.size(), RE2::UNANCHORED, groups, 2)) {
      lines.try_emplace(std::string(groups[1].data(), groups[1].size()), lineNumber);
      pos = static_cast<size_t>(groups[0].data() - line.data()) + groups[0].size();
    }
    hit = lineEnd == page.size() ? std::string_view::npos : findMraidWord(page, lineEnd + 1);
  }
  return lines;
}
