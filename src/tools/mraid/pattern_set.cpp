/*
 * Compiles a fixed list of patterns twice, each into its own RE2 in m_each and all together into
 * one RE2::Set. Matching runs a single Set pass and falls back to one PartialMatch per pattern
 * only when the Set reports an error.
 */
#include "tools/mraid/pattern_set.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/scanner/pattern.h"

namespace {

RE2::Options setOptions() {
  RE2::Options options;
  // Room for the combined automaton's states, so that it rarely falls back.
  options.set_max_mem(int64_t{64} << 20);
  // A fallback is not an error worth a log line; matches() handles it.
  options.set_log_errors(false);
  return options;
}

}  // namespace

PatternSet::PatternSet(std::span<const NamedPattern> patterns) : m_set(setOptions(), RE2::UNANCHORED) {
  for (const auto& p : patterns) {
    // Patterns enter m_each and the Set in the same order, so a Set index is also a position in
    // m_each. The deque keeps earlier RE2 objects in place as more are added.
    requireCompiled(m_each.emplace_back(p.pattern), p.name);
    std::string error;
    if (m_set.Add(p.pattern, &error) < 0) {
      std::fprintf(stderr, "pattern %.*s does not compile: %s\n", static_cast<int>(p.name.size()), p.name.data(),
                   error.c_str());
      std::abort();
    }
  }
  if (!m_set.Compile()) {
    std::fprintf(stderr, "pattern set does not compile\n");
    std::abort();
  }
}

std::vector<bool> PatternSet::matches(std::string_view text) const {
  std::vector<bool> hits(m_each.size(), false);
  std::vector<int> found;
  RE2::Set::ErrorInfo info{RE2::Set::kNoError};
  re2::StringPiece piece(text.data(), text.size());
  // A false result with kNoError only means nothing matched, so found is empty and every hit stays
  // false.
  if (m_set.Match(piece, &found, &info) || info.kind == RE2::Set::kNoError) {
    for (int i : found) hits[static_cast<size_t>(i)] = true;
    return hits;
  }
  for (size_t i = 0; i < m_each.size(); ++i) hits[i] = RE2::PartialMatch(piece, m_each[i]);
  return hits;
}
