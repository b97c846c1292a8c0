// A ZIP archive holding one deflated file, as the networks that take ZIP
// packages expect it.
#pragma once

#include <string>
#include <string_view>

#include "shell/result.h"

// Writes targetPath as a ZIP with the single entry entryName holding content,
// compressed with deflate. The entry carries no time: its DOS date and time
// are 0 and it has no extra fields. An existing file at targetPath is removed
// first, so the archive never grows from an old one.
Status createSingleFileZip(std::string_view content, const std::string& entryName, const std::string& targetPath);
