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

// Room reserved beyond a page's size when it is copied for rewriting, so the
// scripts put in later fit without moving the page to a new buffer.
inline constexpr size_t kEditHeadroom = 64 * 1024;

// Replaces spans of a text in its own buffer, left to right. Large pages are
// rewritten where they lie instead of into fresh memory, which would cost a
// copy and a page fault per 4 KiB for every step.
//
// Each edit is applied only when the next one is given (or at finish()), so
// a caller that searches on from the end of its last span always reads
// original bytes there, the byte before it included (\b looks at it).
// A replacement longer than its span moves the rest into a new buffer.
class InPlaceEdit {
 public:
  explicit InPlaceEdit(std::string& text) : m_text(text) {}
  InPlaceEdit(const InPlaceEdit&) = delete;
  InPlaceEdit& operator=(const InPlaceEdit&) = delete;

  // Replaces [begin, end), which starts at or after the end of the last span.
  void replace(size_t begin, size_t end, std::string_view with);
  // Applies what is pending and gives the text its final length.
  void finish();
  // Whether any span was replaced by something other than itself.
  bool changed() const { return m_changed; }

 private:
  void apply();
  void put(const char* bytes, size_t size);

  std::string& m_text;
  std::string m_grown;  // used only once a replacement outgrew its span
  bool m_growing = false;
  bool m_changed = false;
  bool m_pending = false;
  TextSpan m_span;
  std::string m_with;
  size_t m_write = 0;  // end of the rewritten part
  size_t m_read = 0;   // end of the part already taken from the original
};

// Replaces every non-overlapping match, left to right, with what replace(text,
// match) answers.
template <class Replace>
std::string replaceEachMatch(std::string text, const RE2& re, Replace&& replace) {
  InPlaceEdit edit(text);
  size_t from = 0;
  while (auto match = findMatch(text, re, from)) {
    edit.replace(match->begin, match->end, replace(std::string_view(text), *match));
    // An empty match moves one byte on so the walk always ends.
    from = match->end == match->begin ? match->end + 1 : match->end;
  }
  edit.finish();
  return text;
}

// The first occurrence of literal (exact bytes) at or after from, or npos.
size_t findLiteral(std::string_view text, std::string_view literal, size_t from = 0);

// The match of re that starts exactly at at, or nothing.
std::optional<TextSpan> findMatchAt(std::string_view text, const RE2& re, size_t at);

// A place where a match may start, and where to look for the next one if it
// does not.
struct MatchCandidate {
  size_t start = 0;
  size_t resume = 0;
};

// replaceAllMatches for patterns whose matches can only start at places that
// a cheap search finds (a rare literal): nextCandidate(text, scan, from)
// answers the first candidate found from scan on whose start is not before
// from, or nothing. Candidates must come in increasing order and include the
// leftmost start of every match, so the result is the same as a plain walk;
// only the pattern is tried at far fewer places.
template <class NextCandidate>
std::string replaceMatchesAtCandidates(std::string text, const RE2& re, std::string_view with,
                                       NextCandidate&& nextCandidate) {
  InPlaceEdit edit(text);
  size_t scan = 0;
  size_t from = 0;
  while (auto candidate = nextCandidate(std::string_view(text), scan, from)) {
    auto match = findMatchAt(text, re, candidate->start);
    if (!match || match->end == match->begin) {
      scan = candidate->resume;
      continue;
    }
    edit.replace(match->begin, match->end, with);
    from = scan = match->end;
  }
  edit.finish();
  return text;
}

// Replaces every match with a fixed text.
std::string replaceAllMatches(std::string text, const RE2& re, std::string_view with);

// text with insert put in at position at.
std::string insertAt(std::string text, size_t at, std::string_view insert);
