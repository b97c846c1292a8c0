/*
 * Lexical path helpers for POSIX and Windows styles, and a recursive HTML file search.
 * normalizePath is the core: it splits off a Windows volume, folds the separators and resolves "."
 * and ".." on a stack, and joinPath and pathDir build on it. The search lists each folder with
 * lstat, sorts its entries by name and recurses, matching names against a case-insensitive
 * ".html"/".htm" pattern. commonBaseDir compares folder elements from the start to find the
 * deepest shared folder.
 */
#include "shell/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <re2/re2.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

char pathSeparator(PathStyle style) { return style == PathStyle::Windows ? '\\' : '/'; }

// "/" is a separator in both styles, "\" only in Windows style.
bool isPathSeparator(char c, PathStyle style) { return c == '/' || (style == PathStyle::Windows && c == '\\'); }

namespace {

// The volume prefix of a Windows path: "C:" or a UNC "\\host\share".
size_t volumeLength(std::string_view p, PathStyle style) {
  if (style != PathStyle::Windows) return 0;
  // A drive letter and colon, as in "C:", make a volume of length 2.
  if (p.size() >= 2 && p[1] == ':' && std::isalpha(static_cast<unsigned char>(p[0]))) return 2;
  // For "\\host\share\x" the host ends at index 6 and the share at 12, so the volume is
  // "\\host\share".
  if (p.size() >= 3 && p[0] == '\\' && p[1] == '\\' && p[2] != '\\') {
    size_t host = p.find('\\', 2);
    if (host == std::string_view::npos || host == 2) return 0;
    size_t share = p.find('\\', host + 1);
    // An empty share name, as in "\\host\\", means no volume.
    if (share == host + 1) return 0;
    // Without a separator after the share, the whole text is the volume.
    return share == std::string_view::npos ? p.size() : share;
  }
  return 0;
}

// Empty elements are kept: "/a/b" gives "", "a", "b", so a rooted folder compares equal on its
// leading empty element.
std::vector<std::string> splitElements(std::string_view path, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t end = path.find(sep, start);
    out.emplace_back(path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return out;
    start = end + 1;
  }
}

}  // namespace

std::string normalizePath(std::string_view input, PathStyle style) {
  const char sep = pathSeparator(style);
  std::string path(input);
  if (style == PathStyle::Windows) std::replace(path.begin(), path.end(), '/', '\\');
  size_t vol = volumeLength(path, style);
  std::string volume = path.substr(0, vol);
  std::string_view rest = std::string_view(path).substr(vol);
  // Rootedness decides whether a leading ".." can be dropped.
  bool rooted = !rest.empty() && rest[0] == sep;

  std::vector<std::string_view> stack;
  size_t start = 0;
  // The "<=" lets the element after the last separator, or an empty rest, be handled once.
  while (start <= rest.size()) {
    size_t end = rest.find(sep, start);
    if (end == std::string_view::npos) end = rest.size();
    std::string_view element = rest.substr(start, end - start);
    if (element.empty() || element == ".") {
      // dropped
    } else if (element == "..") {
      // ".." cancels the previous real element; above the root it is dropped ("/../x" gives "/x"),
      // while a relative path keeps it ("../a" stays).
      if (!stack.empty() && stack.back() != "..") {
        stack.pop_back();
      } else if (!rooted) {
        stack.push_back(element);
      }
    } else {
      stack.push_back(element);
    }
    start = end + 1;
  }
  // Example: "a/./b/../c" leaves the stack "a", "c" and gives "a/c".
  std::string out = rooted ? std::string(1, sep) : "";
  for (size_t i = 0; i < stack.size(); ++i) {
    if (i) out += sep;
    out += stack[i];
  }
  return volume + (out.empty() ? "." : out);
}

std::string joinPath(std::string_view folder, std::string_view name, PathStyle style) {
  std::string joined(folder);
  joined += pathSeparator(style);
  joined += name;
  return normalizePath(joined, style);
}

std::string pathBase(std::string_view path, PathStyle style) {
  // Trailing separators are stripped, so "/a/" gives "a" and "///" gives "/".
  if (path.empty()) return ".";
  path.remove_prefix(volumeLength(path, style));
  while (!path.empty() && isPathSeparator(path.back(), style)) path.remove_suffix(1);
  if (path.empty()) return std::string(1, pathSeparator(style));
  size_t i = path.size();
  while (i > 0 && !isPathSeparator(path[i - 1], style)) --i;
  return std::string(path.substr(i));
}

std::string pathDir(std::string_view path, PathStyle style) {
  // The backward scan below stops at the volume, so the volume is never searched for a separator.
  size_t vol = volumeLength(path, style);
  size_t i = path.size();
  while (i > vol && !isPathSeparator(path[i - 1], style)) --i;
  // "/a/x.html" leaves "/a/", normalised to "/a"; "x.html" leaves "", which gives "."; "C:\x.html"
  // gives "C:\".
  std::string dir = normalizePath(path.substr(vol, i - vol), style);
  if (dir == "." && vol > 0 && i == vol) return std::string(path.substr(0, vol)) + ".";
  return std::string(path.substr(0, vol)) + dir;
}

namespace {

bool isSkippedFolder(std::string_view name) { return name == "node_modules" || name == ".git"; }

void walk(const std::string& path, const std::string& name, bool isDir, const RE2& htmlName,
          std::vector<std::string>& out) {
  if (!isDir) {
    // Only the entry's name is matched, not its full path.
    if (RE2::PartialMatch(name, htmlName)) out.push_back(path);
    return;
  }
  // Also applies to the root, so a root named "node_modules" yields nothing.
  if (isSkippedFolder(name)) return;
  DIR* dir = ::opendir(path.c_str());
  // A folder that cannot be opened adds nothing.
  if (!dir) return;
  std::vector<std::pair<std::string, bool>> entries;
  while (dirent* e = ::readdir(dir)) {
    std::string child = e->d_name;
    if (child == "." || child == "..") continue;
    std::string childPath = joinPath(path, child);
    struct stat st {};
    // lstat: a link to a folder is not a folder, so it is not followed.
    if (::lstat(childPath.c_str(), &st) != 0) continue;
    // Links are recorded as non-folders, so a link whose own name ends in ".html" is returned as a
    // file.
    entries.emplace_back(child, S_ISDIR(st.st_mode));
  }
  ::closedir(dir);
  // Pairs sort by name bytes first, giving a fixed visiting order.
  std::sort(entries.begin(), entries.end());
  for (const auto& [child, childIsDir] : entries) walk(joinPath(path, child), child, childIsDir, htmlName, out);
}

}  // namespace

std::vector<std::string> collectHTMLFiles(const std::string& root) {
  // Compiled once; the "$" anchors the partial match at the end of the name.
  static const RE2 htmlName("(?i)\\.html?$");
  std::vector<std::string> out;
  struct stat st {};
  // A missing root gives an empty list.
  if (::lstat(root.c_str(), &st) != 0) return out;
  // A root that is a file is returned itself when its name matches.
  walk(root, pathBase(root), S_ISDIR(st.st_mode), htmlName, out);
  return out;
}

std::string commonBaseDir(const std::vector<std::string>& paths, PathStyle style) {
  if (paths.empty()) return "";
  if (paths.size() == 1) return pathDir(paths[0], style);
  const char sep = pathSeparator(style);
  std::vector<std::vector<std::string>> folders;
  // For "/a/b/x.html" and "/a/c/y.html" the folders split into "", "a", "b" and "", "a", "c"; two
  // elements match, giving "/a".
  for (const auto& p : paths) folders.push_back(splitElements(pathDir(p, style), sep));
  size_t shared = folders[0].size();
  for (const auto& f : folders) {
    size_t n = 0;
    while (n < shared && n < f.size() && f[n] == folders[0][n]) ++n;
    shared = n;
  }
  std::string out;
  for (size_t i = 0; i < shared; ++i) {
    if (i) out += sep;
    out += folders[0][i];
  }
  return out;
}

bool fileExists(const std::string& path) {
  struct stat st {};
  // stat follows links, so a link to an existing target counts and a dangling one does not.
  return ::stat(path.c_str(), &st) == 0;
}
