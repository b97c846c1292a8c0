/*
 * Byte-level helpers for comparing against ASCII. One lowercases A-Z and folds two non-ASCII
 * letters. The others use a strict UTF-8 decoder: trimSpace uses it to strip Unicode white space
 * from both ends, and withInvalidBytesReplaced uses it to put U+FFFD in place of each byte that
 * does not begin a valid sequence.
 */
#include "tools/scanner/text.h"

#include <array>
#include <cstdint>

std::string lowerForAsciiCompare(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 'A' && c <= 'Z') {
      out += static_cast<char>(c - 'A' + 'a');
    } else if (text.substr(i, 2) == "\xC4\xB0") {
      out += 'i';
      i += 1;
    } else if (text.substr(i, 3) == "\xE2\x84\xAA") {
      out += 'k';
      i += 2;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

namespace {

// The code point of a valid UTF-8 sequence at text[i] and its length, or
// length 0 when the bytes there are not valid UTF-8.
std::pair<uint32_t, size_t> decodeAt(std::string_view text, size_t i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char c = byte(i);
  if (c < 0x80) return {c, 1};
  // The lead byte gives the length: F0 and above means 4, E0 and above means 3, C2 and above means
  // 2. Continuation bytes, C0, C1 and leads above F4 are rejected.
  size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
  if (n == 0 || c > 0xF4 || i + n > text.size()) return {0, 0};
  // Keeps the lead byte's payload bits: 0xFF >> 3 gives 0x1F for n=2, 0x0F for n=3 and 0x07 for
  // n=4.
  uint32_t cp = c & (0xFF >> (n + 1));
  for (size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return {0, 0};
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  static constexpr std::array<uint32_t, 5> minimum{0, 0, 0x80, 0x800, 0x10000};
  // Rejects overlong forms (E0 80 80 decodes to 0, which is below 0x800), values above U+10FFFF
  // and UTF-16 surrogates.
  if (cp < minimum[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {0, 0};
  return {cp, n};
}

bool isSpace(uint32_t cp) {
  switch (cp) {
    case '\t':
    case '\n':
    case '\v':
    case '\f':
    case '\r':
    case ' ':
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
      return true;
    default:
      return cp >= 0x2000 && cp <= 0x200A;
  }
}

// The length of the white-space character ending at text[end - 1], or 0.
size_t spaceEndingAt(std::string_view text, size_t end) {
  // Tries start points 1 to 3 bytes back. The first one whose sequence decodes to exactly the
  // bytes up to end is taken as the character, and it counts only if it is white space.
  for (size_t n = 1; n <= 3 && n <= end; ++n) {
    auto [cp, len] = decodeAt(text, end - n);
    if (len == n) return isSpace(cp) ? n : 0;
  }
  return 0;
}

}  // namespace

std::string_view trimSpace(std::string_view text) {
  size_t start = 0;
  while (start < text.size()) {
    auto [cp, len] = decodeAt(text, start);
    if (len == 0 || !isSpace(cp)) break;
    start += len;
  }
  size_t end = text.size();
  while (end > start) {
    size_t len = spaceEndingAt(text.substr(0, end), end);
    if (len == 0) break;
    end -= len;
  }
  return text.substr(start, end - start);
}

std::string_view withInvalidBytesReplaced(std::string_view text, std::string& storage) {
  size_t i = 0;
  while (i < text.size()) {
    // The first pass stops at the first invalid byte; if there is none, the input itself is
    // returned and storage is never written.
    size_t len = static_cast<unsigned char>(text[i]) < 0x80 ? 1 : decodeAt(text, i).second;
    if (len == 0) break;
    i += len;
  }
  if (i == text.size()) return text;
  storage.assign(text.substr(0, i));
  while (i < text.size()) {
    size_t len = decodeAt(text, i).second;
    if (len == 0) {
      storage += "\xEF\xBF\xBD";
      ++i;
    } else {
      storage.append(text.substr(i, len));
      i += len;
    }
  }
  return storage;
}
