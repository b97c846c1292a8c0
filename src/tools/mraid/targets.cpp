/*
 * Decides whether a path belongs to a network build. The directory part is lowercased and split
 * into folder names, and each name must equal one entry of the folder list exactly. Failing that,
 * the lowercased file name must end with one of the suffixes. An empty path counts as a target
 * before either test runs.
 */
#include "tools/mraid/targets.h"

#include <array>
#include <string>

#include "tools/scanner/text.h"

namespace {

constexpr std::array<std::string_view, 12> networkFolderNames{"al",         "applovin",    "app-lovin",   "is",
                                                              "ironsource", "iron-source", "iron_source", "un",
                                                              "unity",      "unityads",    "unity-ads",   "unity_ads"};

constexpr std::array<std::string_view, 6> networkFileSuffixes{"_al.html", "_is.html", "_un.html",
                                                              "_al.htm",  "_is.htm",  "_un.htm"};

bool isNetworkFolderName(std::string_view piece) {
  for (auto name : networkFolderNames)
    if (piece == name) return true;
  return false;
}

}  // namespace

bool isInSupportedMraidFolderPath(std::string_view path, PathStyle style) {
  // pathDir drops the file name by the platform's own separator, so a "\"
  // inside a POSIX file name never exposes part of the name as a folder.
  std::string dir = lowerForAsciiCompare(pathDir(path, style));
  size_t start = 0;
  // Using <= rather than < lets the piece after the last separator be tested as well. Empty
  // pieces, which come from leading or doubled separators, are skipped by end > start. For
  // example, "a//Unity" lowercases to "a//unity" and splits into "a", "" and "unity", and "unity"
  // matches.
  while (start <= dir.size()) {
    size_t end = dir.find_first_of("/\\", start);
    if (end == std::string::npos) end = dir.size();
    if (end > start && isNetworkFolderName(std::string_view(dir).substr(start, end - start))) return true;
    start = end + 1;
  }
  return false;
}

bool mraidIsNetworkTarget(std::string_view path, PathStyle style) {
  if (path.empty()) return true;
  if (isInSupportedMraidFolderPath(path, style)) return true;
  // Only the base name is tested here, so a suffix on a folder name never counts.
  std::string name = lowerForAsciiCompare(pathBase(path, style));
  for (auto suffix : networkFileSuffixes)
    if (name.ends_with(suffix)) return true;
  return false;
}
