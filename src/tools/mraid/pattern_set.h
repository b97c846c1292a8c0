// A fixed list of patterns searched together: one pass over a text tells
// which of them match anywhere in it. Large pages make every pass count, and
// RE2::Set runs all patterns in the time of about one.
#pragma once

#include <re2/re2.h>
#include <re2/set.h>

#include <deque>
#include <span>
#include <string_view>
#include <vector>

struct NamedPattern {
  std::string_view name;
  std::string pattern;
};

class PatternSet {
 public:
  // Compiles each pattern on its own and all of them together; a pattern
  // that does not compile stops the program with its name.
  explicit PatternSet(std::span<const NamedPattern> patterns);

  // hits[i] is true when patterns[i] matches somewhere in text. Where the
  // combined automaton runs out of memory, each pattern is searched on its
  // own; the answer is the same.
  std::vector<bool> matches(std::string_view text) const;

  const RE2& pattern(size_t i) const { return m_each[i]; }

 private:
  std::deque<RE2> m_each;
  RE2::Set m_set;
};
