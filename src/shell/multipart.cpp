/*
 * Quotes text with backslash escapes and builds multipart/form-data bodies in memory. goQuote
 * walks ASCII byte by byte and other input by decoded UTF-8 character, escaping control, invalid
 * and non-printable input. MultipartWriter appends each part's delimiter and headers to its body
 * string; callers start a part, write its bytes, and call close once after the last part.
 */
#include "shell/multipart.h"

#include <glib.h>

#include <cstdint>
#include <cstdio>
#include <random>

namespace {

// Decodes one UTF-8 character at the start of text. Answers its length, or 0
// when the bytes are not valid UTF-8 (overlong forms, surrogates and values
// above U+10FFFF included).
size_t decodeUtf8(std::string_view text, char32_t& out) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(0);
  size_t length;
  char32_t min;
  // Leads C0, C1 and F5 to FF never start valid UTF-8, and 80 to BF are continuation bytes, so
  // these ranges admit only possible leads.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, min = 0x80, out = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, min = 0x800, out = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, min = 0x10000, out = lead & 0x07;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (size_t i = 1; i < length; i++) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    out = (out << 6) | (byte(i) & 0x3F);
  }
  // Catches overlong 3- and 4-byte forms: E0 80 80 decodes to 0, below the 0x800 minimum, and is
  // refused.
  if (out < min || out > 0x10FFFF || (out >= 0xD800 && out <= 0xDFFF)) return 0;
  return length;
}

// Go's unicode.IsPrint: letters, marks, numbers, punctuation, symbols and the
// ASCII space.
bool isPrintable(char32_t c) {
  if (c == U' ') return true;
  switch (g_unichar_type(c)) {
    case G_UNICODE_CONTROL:
    case G_UNICODE_FORMAT:
    case G_UNICODE_UNASSIGNED:
    case G_UNICODE_PRIVATE_USE:
    case G_UNICODE_SURROGATE:
    case G_UNICODE_LINE_SEPARATOR:
    case G_UNICODE_PARAGRAPH_SEPARATOR:
    case G_UNICODE_SPACE_SEPARATOR:
      return false;
    default:
      return true;
  }
}

std::string hexEscape(const char* prefix, unsigned long value, int digits) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%s%0*lx", prefix, digits, value);
  return buf;
}

}  // namespace

std::string goQuote(std::string_view text) {
  std::string out = "\"";
  for (size_t i = 0; i < text.size();) {
    unsigned char b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      i++;
      switch (b) {
        case '"':
          out += "\\\"";
          continue;
        case '\\':
          out += "\\\\";
          continue;
        case '\a':
          out += "\\a";
          continue;
        case '\b':
          out += "\\b";
          continue;
        case '\f':
          out += "\\f";
          continue;
        case '\n':
          out += "\\n";
          continue;
        case '\r':
          out += "\\r";
          continue;
        case '\t':
          out += "\\t";
          continue;
        case '\v':
          out += "\\v";
          continue;
      }
      // Remaining ASCII controls and DEL, such as 0x01, become \x01.
      if (b < 0x20 || b == 0x7F) {
        out += hexEscape("\\x", b, 2);
      } else {
        out += static_cast<char>(b);
      }
      continue;
    }
    char32_t c;
    size_t length = decodeUtf8(text.substr(i), c);
    // A byte that does not start valid UTF-8 is escaped alone and decoding resumes at the next
    // byte, so 0xFF gives \xff.
    if (length == 0) {
      out += hexEscape("\\x", b, 2);
      i++;
    } else {
      if (isPrintable(c)) {
        out += text.substr(i, length);
      } else if (c < 0x10000) {
        out += hexEscape("\\u", c, 4);
      } else {
        out += hexEscape("\\U", c, 8);
      }
      i += length;
    }
  }
  return out + "\"";
}

namespace {

// The boundary needs to be unlikely to occur in the content, not secret.
std::string randomBoundary() {
  std::random_device source;
  std::string hex;
  static const char digits[] = "0123456789abcdef";
  // 30 random bytes as 60 lower-case hex digits.
  for (int i = 0; i < 30; i++) {
    unsigned v = source() & 0xFF;
    hex += digits[v >> 4];
    hex += digits[v & 0xF];
  }
  return hex;
}

}  // namespace

MultipartWriter::MultipartWriter() : m_boundary(randomBoundary()) {}

MultipartWriter::MultipartWriter(std::string boundary) : m_boundary(std::move(boundary)) {}

std::string MultipartWriter::formDataContentType() const { return "multipart/form-data; boundary=" + m_boundary; }

void MultipartWriter::startPart(std::string_view headerLines) {
  // The CRLF before each later delimiter belongs to the delimiter and ends the previous part's
  // content; the first part starts directly with "--".
  m_body += m_hasParts ? "\r\n--" : "--";
  m_body += m_boundary;
  m_body += "\r\n";
  m_body += headerLines;
  // headerLines must end each line with CRLF; this extra CRLF is the blank line that ends the
  // headers.
  m_body += "\r\n";
  m_hasParts = true;
}

void MultipartWriter::write(std::string_view bytes) { m_body += bytes; }

void MultipartWriter::writeField(std::string_view name, std::string_view value) {
  startPart("Content-Disposition: form-data; name=" + goQuote(name) + "\r\n");
  write(value);
}

void MultipartWriter::close() { m_body += "\r\n--" + m_boundary + "--\r\n"; }

void createFormFileWithType(MultipartWriter& writer, std::string_view fieldName, std::string_view fileName,
                            std::string_view contentType) {
  // Only starts the part; the file's bytes follow through writer.write().
  writer.startPart("Content-Disposition: form-data; name=" + goQuote(fieldName) + "; filename=" + goQuote(fileName) +
                   "\r\nContent-Type: " + std::string(contentType) + "\r\n");
}
