// Where the Changelog page's Markdown comes from: the readme compiled into the
// program, else a README.md found near the working directory or the program.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The document to show; never fails (a fallback text when nothing is found).
std::string readChangelog();

// The same, given the compiled-in readme and the folders to search, so the
// search can be exercised on a folder tree of the caller's choosing.
std::string readChangelogFrom(std::string_view compiledIn, const std::vector<std::string>& roots);

// The working directory (when it can be found), then the program's folder.
std::vector<std::string> changelogSearchRoots();

// "README.md" in the folder and up to four of its ancestors, nearest first.
std::vector<std::string> changelogCandidates(const std::string& folder);
