// Patterns are fixed at build time, so one that does not compile is a
// programming mistake: it stops the program with the pattern's name.
#pragma once

#include <re2/re2.h>

#include <string>
#include <string_view>

// Answers re when it compiled; otherwise prints name and RE2's error and aborts.
const RE2& requireCompiled(const RE2& re, std::string_view name);

// An RE2 of a fixed pattern, checked once when it is made; meant for
// function-local statics.
class FixedPattern : public RE2 {
 public:
  FixedPattern(std::string_view name, const std::string& pattern) : RE2(pattern) { requireCompiled(*this, name); }
};
