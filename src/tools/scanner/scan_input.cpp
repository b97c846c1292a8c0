/*
 * Decodes the scanners' JSON request, keeps the requested paths that exist, formats the progress
 * text and works out the name each result is shown under. relativePath cleans both paths and
 * splits them into elements. It drops the leading elements they share, adds one ".." for each
 * remaining base element, then appends the target's remaining elements. For example, base a/b and
 * target a/c/d give ../c/d. scanDisplayName falls back to the last path element when no relative
 * path can be made.
 */
#include "tools/scanner/scan_input.h"

#include "shell/json.h"

Result<ScanRequest> decodeScanRequest(std::string_view body) {
  ScanRequest request;
  Status decoded = decodeRequest(body, [&](JsonFields& f) {
    request.folder = f.text("folder");
    request.files = f.texts("files");
  });
  if (!decoded) return Error{decoded.error()};
  return request;
}

std::vector<std::string> existingPaths(const std::vector<std::string>& paths) {
  std::vector<std::string> kept;
  for (const auto& p : paths)
    if (fileExists(p)) kept.push_back(p);
  return kept;
}

std::string scanningMessage(size_t k, size_t n, const std::string& path) {
  return "Scanning " + std::to_string(k) + "/" + std::to_string(n) + " " + pathBase(path);
}

namespace {

// On Windows, a path is absolute when it starts with a drive and a separator (C:\) or with two
// separators; elsewhere, only a leading '/' counts.
bool isAbsolute(std::string_view path, PathStyle style) {
  if (style == PathStyle::Windows)
    return (path.size() >= 3 && path[1] == ':' && isPathSeparator(path[2], style)) ||
           (path.size() >= 2 && isPathSeparator(path[0], style) && isPathSeparator(path[1], style));
  return !path.empty() && path[0] == '/';
}

// Empty pieces are skipped, so the leading separator of an absolute path yields no element; "."
// gives an empty list.
std::vector<std::string_view> elements(std::string_view cleaned, char sep) {
  std::vector<std::string_view> out;
  if (cleaned == ".") return out;
  size_t start = 0;
  while (start <= cleaned.size()) {
    size_t end = cleaned.find(sep, start);
    if (end == std::string_view::npos) end = cleaned.size();
    if (end > start) out.push_back(cleaned.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

}  // namespace

Result<std::string> relativePath(std::string_view base, std::string_view target, PathStyle style) {
  const char sep = pathSeparator(style);
  std::string b = normalizePath(base, style);
  std::string t = normalizePath(target, style);
  if (isAbsolute(b, style) != isAbsolute(t, style)) return Error{"can't make " + t + " relative to " + b};
  if (b == t) return std::string(".");
  auto be = elements(b, sep);
  auto te = elements(t, sep);
  size_t shared = 0;
  while (shared < be.size() && shared < te.size() && be[shared] == te[shared]) ++shared;
  std::string out;
  for (size_t i = shared; i < be.size(); ++i) {
    // A ".." left in base names a folder above the shared part whose name is unknown, so no path
    // back down to target can be written.
    if (be[i] == "..") return Error{"can't make " + t + " relative to " + b};
    if (!out.empty()) out += sep;
    out += "..";
  }
  for (size_t i = shared; i < te.size(); ++i) {
    if (!out.empty()) out += sep;
    out += te[i];
  }
  return out;
}

std::string scanDisplayName(const std::string& path, const std::string& baseDir, PathStyle style) {
  if (baseDir.empty()) return path;
  auto rel = relativePath(baseDir, path, style);
  if (!rel || rel->empty()) return pathBase(path, style);
  return *rel;
}
