/*
 * Byte-based truncation and an English plural suffix shared by the upload tools.
 */
#include "shell/text.h"

std::string truncate(std::string_view text, size_t n) { return std::string(text.substr(0, n)); }

const char* pluralS(long long count) { return count == 1 ? "" : "s"; }
