// Paths and HTML file collection. The pure path helpers take a PathStyle so
// that Windows paths (backslashes, drive letters) can be handled and tested
// on any platform; the running program uses nativePathStyle.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shell/result.h"

enum class PathStyle { Posix, Windows };
inline constexpr PathStyle nativePathStyle = PathStyle::Posix;

char pathSeparator(PathStyle style);
bool isPathSeparator(char c, PathStyle style);

// Lexical clean-up: one separator kind (Windows turns "/" into "\"), no
// repeated separators, no "." elements, "x/.." pairs cancelled, no trailing
// separator except at a root ("/" or "C:\"). An empty path gives ".".
std::string normalizePath(std::string_view path, PathStyle style = nativePathStyle);

// folder + separator + name, normalised.
std::string joinPath(std::string_view folder, std::string_view name, PathStyle style = nativePathStyle);

// The last element ("x.html" of "/a/x.html"); trailing separators ignored;
// "." for an empty path.
std::string pathBase(std::string_view path, PathStyle style = nativePathStyle);

// The folder of a path, normalised ("/a" of "/a/x.html", "C:\" of "C:\x.html").
std::string pathDir(std::string_view path, PathStyle style = nativePathStyle);

// Every HTML file (name ending ".html" or ".htm", any case) below root, in
// depth-first pre-order with entries sorted by name bytes. Folders named
// exactly "node_modules" or ".git" are skipped; links to folders are not
// followed; entries that cannot be read are skipped. Never fails.
std::vector<std::string> collectHTMLFiles(const std::string& root);

// The deepest folder shared by all paths (elements compared byte for byte);
// empty when none is shared or there are no paths.
std::string commonBaseDir(const std::vector<std::string>& paths, PathStyle style = nativePathStyle);

// True when the file system can report on the path (file or folder alike).
bool fileExists(const std::string& path);

