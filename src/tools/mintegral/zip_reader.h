// Reading a Mintegral playable ZIP whole into memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shell/result.h"
#include "tools/mintegral/checks.h"

// Playables are limited to 5 MB; this cap only stops a ZIP bomb from taking
// the process down. It bounds the sum of all entries' decompressed sizes.
inline constexpr uint64_t mintegralMaxUnpackedBytes = 512ull * 1024 * 1024;

// The file entries of the archive at path, in central-directory order. Folder
// entries are skipped, entries that cannot be opened are left out, and an
// entry whose content cannot be read is listed with empty Data. Fails with the
// ZIP reader's message, or when the entries would unpack to more than
// maxUnpackedBytes (by their headers, or while reading).
Result<std::vector<mintegralZipEntry>> readMintegralZip(const std::string& path,
                                                        uint64_t maxUnpackedBytes = mintegralMaxUnpackedBytes);
