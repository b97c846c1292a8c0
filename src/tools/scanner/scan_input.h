// What the two scanners (MRAID and Base64) share around their checks: the
// scan request, the progress message and the name a result is shown under.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shell/files.h"
#include "shell/result.h"

// {"folder": text, "files": [texts]}, both optional; "files" wins when non-empty.
struct ScanRequest {
  std::string folder;
  std::vector<std::string> files;
};

// Decodes a request body; the error is the decoder's message.
Result<ScanRequest> decodeScanRequest(std::string_view body);

// The listed paths that exist (fileExists), in request order.
std::vector<std::string> existingPaths(const std::vector<std::string>& paths);

// "Scanning k/n name", name being the last element of the path.
std::string scanningMessage(size_t k, size_t n, const std::string& path);

// target relative to base, both cleaned first ("../" where target lies
// outside base, "." when they are the same). Fails when one is absolute and
// the other relative, or when base climbs above what target shares with it.
Result<std::string> relativePath(std::string_view base, std::string_view target, PathStyle style = nativePathStyle);

// The name a result is shown under: with a base folder, the path relative to
// it (the last element when there is no relative path); without one, the
// path unchanged.
std::string scanDisplayName(const std::string& path, const std::string& baseDir, PathStyle style = nativePathStyle);
