// Whole-file reads and writes. Error texts name the operation and the path,
// as in "open /a/x.html: no such file or directory".
#pragma once

#include <string>
#include <string_view>

#include "shell/result.h"

Result<std::string> readWholeFile(const std::string& path);

// Creates the file or truncates an existing one (new files get 0644) and
// writes the bytes.
Status writeWholeFile(const std::string& path, std::string_view bytes);
