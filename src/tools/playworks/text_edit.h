// Small building blocks for the Playworks page rewrites: byte-wise RE2
// patterns compiled once, and match walks that build the result in one pass.
#pragma once

#include <re2/re2.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// An RE2 pattern that matches bytes rather than UTF-8: exported pages may hold
// any bytes, and every pattern of the converter is ASCII. A pattern that does
// not compile is a programming mistake, so construction aborts with its name.
class BytePattern : public RE2 {
 public:
  BytePattern(const char* name, std::string_view pattern);
};

// Where a match lies in the text it was found in.
struct TextSpan {
  size_t begin = 0;
  size_t end = 0;
};

// The first match of re in text at or after from, or nothing. Text before
// from still counts for \b.
std::optional<TextSpan> findMatch(std::string_view text, const RE2& re, size_t from = 0);

// Replaces every non-overlapping match, left to right, with what replace(text,
// match) answers. The text comes back untouched (not copied) when nothing matches.
template <class Replace>
std::string replaceEachMatch(std::string text, const RE2& re, Replace&& replace) {
  auto match = findMatch(text, re);
  if (!match) return text;
  std::string out;
  out.reserve(text.size() + 256);
  size_t copied = 0;
  while (match) {
    out.append(text, copied, match->begin - copied);
    out += replace(std::string_view(text), *match);
    copied = match->end;
    // An empty match moves one byte on so the walk always ends.
    size_t next = match->end;
    if (match->end == match->begin) {
      if (next >= text.size()) break;
      out += text[next];
      copied = ++next;
    }
    match = findMatch(text, re, next);
  }
  out.append(text, copied, std::string::npos);
  return out;
}

// Replaces every match with a fixed text.
std::string replaceAllMatches(std::string text, const RE2& re, std::string_view with);

// text with insert put in at position at.
std::string insertAt(std::string text, size_t at, std::string_view insert);
