// Small text helpers the upload tools share.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The first n bytes of text when it is longer (a multi-byte character may be
// cut), else the whole text. Takes string_view, so call it with strings: a
// string literal would pick POSIX truncate(2) instead.
std::string truncate(std::string_view text, size_t n);

// "" for 1, "s" otherwise.
const char* pluralS(long long count);
