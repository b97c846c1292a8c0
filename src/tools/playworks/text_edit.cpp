/*
 * Implements byte patterns, match searches and InPlaceEdit. InPlaceEdit holds one pending
 * replacement at a time. apply first copies the original bytes from the read position up to the
 * span, then the replacement, into the text's own buffer behind the read position. Once a
 * replacement would overwrite bytes not yet read, it switches to m_grown. finish copies the tail
 * and gives the text its final size.
 */
#include "tools/playworks/text_edit.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

RE2::Options byteOptions() {
  RE2::Options options;
  // Latin-1 makes every byte one character, so any byte sequence can be matched.
  options.set_encoding(RE2::Options::EncodingLatin1);
  options.set_log_errors(false);
  return options;
}

}  // namespace

BytePattern::BytePattern(const char* name, std::string_view pattern) : RE2(pattern, byteOptions()) {
  if (!ok()) {
    std::fprintf(stderr, "pattern %s does not compile: %s\n", name, error().c_str());
    // Patterns at namespace scope are built during static initialization, so a bad pattern stops
    // the program at startup.
    std::abort();
  }
}

std::optional<TextSpan> findMatch(std::string_view text, const RE2& re, size_t from) {
  if (from > text.size()) return std::nullopt;
  re2::StringPiece match;
  // Matching over the whole text from a start position, not over a substring, keeps earlier bytes
  // visible to \b.
  if (!re.Match(re2::StringPiece(text.data(), text.size()), from, text.size(), RE2::UNANCHORED, &match, 1))
    return std::nullopt;
  size_t begin = static_cast<size_t>(match.data() - text.data());
  return TextSpan{begin, begin + match.size()};
}

size_t findLiteral(std::string_view text, std::string_view literal, size_t from) {
  if (from > text.size()) return std::string_view::npos;
  // The search runs on the bytes from `from` on; the found pointer is turned back into an offset
  // from the text's start.
  const void* found = ::memmem(text.data() + from, text.size() - from, literal.data(), literal.size());
  return found ? static_cast<const char*>(found) - text.data() : std::string_view::npos;
}

std::optional<TextSpan> findMatchAt(std::string_view text, const RE2& re, size_t at) {
  if (at > text.size()) return std::nullopt;
  re2::StringPiece match;
  if (!re.Match(re2::StringPiece(text.data(), text.size()), at, text.size(), RE2::ANCHOR_START, &match, 1))
    return std::nullopt;
  // ANCHOR_START makes the match begin exactly at `at`.
  return TextSpan{at, at + match.size()};
}

std::string replaceAllMatches(std::string text, const RE2& re, std::string_view with) {
  return replaceEachMatch(std::move(text), re, [with](std::string_view, TextSpan) { return with; });
}

std::string insertAt(std::string text, size_t at, std::string_view insert) {
  text.insert(at, insert);
  return text;
}

void InPlaceEdit::replace(size_t begin, size_t end, std::string_view with) {
  apply();
  m_span = {begin, end};
  m_with.assign(with);
  m_pending = true;
}

void InPlaceEdit::put(const char* bytes, size_t size) {
  if (m_growing) {
    m_grown.append(bytes, size);
  } else {
    // Writes trail reads in the same buffer and may overlap them, so memmove is used; bytes
    // already in place are not copied.
    if (bytes != m_text.data() + m_write) std::memmove(m_text.data() + m_write, bytes, size);
    m_write += size;
  }
}

void InPlaceEdit::apply() {
  if (!m_pending) return;
  m_pending = false;
  std::string_view old(m_text.data() + m_span.begin, m_span.end - m_span.begin);
  // Replacing a span with its own bytes before anything has moved only advances both positions and
  // leaves m_changed false.
  if (m_with == old && m_write == m_read && !m_growing) {
    // Same bytes and nothing moved yet: the text stays as it is.
    m_write = m_read = m_span.end;
    return;
  }
  m_changed = true;
  put(m_text.data() + m_read, m_span.begin - m_read);
  // With m_read at 10 and span [12,14), the copy above brings m_write to 12. A 5-byte replacement
  // would end at 17, past 14, so the first 12 bytes are copied to m_grown and writing continues
  // there.
  if (!m_growing && m_write + m_with.size() > m_span.end) {
    // The rest no longer fits behind what was read: continue in a new buffer.
    m_grown.reserve(m_text.size() + m_with.size() + kEditHeadroom);
    m_grown.assign(m_text, 0, m_write);
    m_growing = true;
  }
  put(m_with.data(), m_with.size());
  m_read = m_span.end;
}

void InPlaceEdit::finish() {
  apply();
  // If nothing changed, the text keeps its bytes and length untouched.
  if (!m_changed) return;
  put(m_text.data() + m_read, m_text.size() - m_read);
  m_read = m_text.size();
  if (m_growing) {
    m_text.swap(m_grown);
    m_grown.clear();
  } else {
    // Writing never passes reading in place, so this only shrinks the text.
    m_text.resize(m_write);
  }
}
