/*
 * Hands back a pattern that compiled; otherwise it prints the pattern's name and RE2's error, then
 * aborts.
 */
#include "tools/scanner/pattern.h"

#include <cstdio>
#include <cstdlib>

const RE2& requireCompiled(const RE2& re, std::string_view name) {
  if (!re.ok()) {
    std::fprintf(stderr, "pattern %.*s does not compile: %s\n", static_cast<int>(name.size()), name.data(),
                 re.error().c_str());
    std::abort();
  }
  return re;
}
