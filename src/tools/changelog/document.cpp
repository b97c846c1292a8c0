/*
 * Finds the Changelog's Markdown. It uses the compiled-in readme if present, else the first
 * readable README.md in the working or program folder or up to four of their ancestors, else a
 * fixed fallback text.
 */
#include "tools/changelog/document.h"

#include <algorithm>
#include <filesystem>

#include "shell/embedded.h"
#include "shell/file_io.h"
#include "shell/settings.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kReadmeName = "assets/README.md";
constexpr int kCandidateLevels = 5;

// A build may leave the readme out, so a missing entry is not an error here.
std::string_view compiledInReadme() {
  auto files = embeddedFiles();
  auto it = std::find_if(files.begin(), files.end(), [](const auto& f) { return f.first == kReadmeName; });
  return it == files.end() ? std::string_view() : it->second;
}

// The folder in clean form: no "." or ".." parts, no trailing separator.
fs::path cleanFolder(const std::string& folder) {
  fs::path p = fs::path(folder).lexically_normal();
  // A path such as "a/b/" has an empty filename, and parent_path drops the trailing separator to
  // give "a/b"; a root such as "/" has no relative path and is kept.
  if (p.has_relative_path() && !p.has_filename()) p = p.parent_path();
  return p.empty() ? fs::path(".") : p;
}

}  // namespace

std::string readChangelog() { return readChangelogFrom(compiledInReadme(), changelogSearchRoots()); }

std::string readChangelogFrom(std::string_view compiledIn, const std::vector<std::string>& roots) {
  if (!compiledIn.empty()) return std::string(compiledIn);
  for (const auto& root : roots)
    for (const auto& candidate : changelogCandidates(root))
      if (auto text = readWholeFile(candidate)) return *text;
  return "# Changelog\n\nREADME.md was not found.";
}

std::vector<std::string> changelogSearchRoots() {
  std::vector<std::string> roots;
  std::error_code ec;
  fs::path cwd = fs::current_path(ec);
  if (!ec) roots.push_back(cwd.string());
  roots.push_back(appDir());
  return roots;
}

std::vector<std::string> changelogCandidates(const std::string& folder) {
  std::vector<std::string> candidates;
  fs::path dir = cleanFolder(folder);
  for (int level = 0; level < kCandidateLevels; ++level) {
    candidates.push_back((dir / "README.md").string());
    fs::path parent = dir.parent_path();
    // A single relative part such as "docs" has an empty parent, so the search goes on to ".";
    // once dir is "." (or a root), its parent equals it and the loop ends.
    if (parent.empty()) parent = ".";
    if (parent == dir) break;
    dir = parent;
  }
  return candidates;
}
