// Text helpers for the scanners' comparisons, which compare against ASCII
// names and prefixes.
#pragma once

#include <string>
#include <string_view>

// The lower-case form as far as it matters for comparing with ASCII text:
// A-Z become a-z, and the two non-ASCII letters whose Unicode lower case is
// ASCII (U+0130 "İ" -> "i", U+212A KELVIN SIGN -> "k") become those letters.
// Every other byte is kept as it is.
std::string lowerForAsciiCompare(std::string_view text);

// The text without Unicode white space (the characters of Go's
// unicode.IsSpace) at either end; bytes that are not valid UTF-8 are not
// white space.
std::string_view trimSpace(std::string_view text);

// The text with every byte that is not part of valid UTF-8 replaced by
// U+FFFD, one replacement per byte. The scanners search this form, so that a
// stray byte counts as one character, as a pattern's "." or [^"] expects,
// instead of stopping the match. Answers text itself when it is valid
// (storage is untouched), else storage filled with the replaced form.
std::string_view withInvalidBytesReplaced(std::string_view text, std::string& storage);
