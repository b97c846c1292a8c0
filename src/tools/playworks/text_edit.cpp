#include "tools/playworks/text_edit.h"

#include <cstdio>
#include <cstdlib>

namespace {

RE2::Options byteOptions() {
  RE2::Options options;
  options.set_encoding(RE2::Options::EncodingLatin1);
  options.set_log_errors(false);
  return options;
}

}  // namespace

BytePattern::BytePattern(const char* name, std::string_view pattern) : RE2(pattern, byteOptions()) {
  if (!ok()) {
    std::fprintf(stderr, "pattern %s does not compile: %s\n", name, error().c_str());
    std::abort();
  }
}

std::optional<TextSpan> findMatch(std::string_view text, const RE2& re, size_t from) {
  if (from > text.size()) return std::nullopt;
  re2::StringPiece match;
  if (!re.Match(re2::StringPiece(text.data(), text.size()), from, text.size(), RE2::UNANCHORED, &match, 1))
    return std::nullopt;
  size_t begin = static_cast<size_t>(match.data() - text.data());
  return TextSpan{begin, begin + match.size()};
}

std::string replaceAllMatches(std::string text, const RE2& re, std::string_view with) {
  return replaceEachMatch(std::move(text), re, [with](std::string_view, TextSpan) { return with; });
}

std::string insertAt(std::string text, size_t at, std::string_view insert) {
  text.insert(at, insert);
  return text;
}
