/*
 * Finds one embedded file by binary search over the name-sorted table, printing the name to stderr
 * and aborting when it is absent.
 */
#include "shell/embedded.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

std::string_view embeddedFile(std::string_view name) {
  auto files = embeddedFiles();
  auto it = std::lower_bound(files.begin(), files.end(), name,
                             [](const auto& entry, std::string_view n) { return entry.first < n; });
  if (it == files.end() || it->first != name) {
    std::fprintf(stderr, "embedded file missing: %.*s\n", static_cast<int>(name.size()), name.data());
    std::abort();
  }
  return it->second;
}
