// The MRAID checker's rule table: 33 static checks of an HTML playable ad
// for AppLovin, ironSource and Unity, run by checkMraid. Every rule is a pure
// function of the file path, the page text, the page's script text and its
// call-line map.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shell/json.h"
#include "tools/mraid/page_inputs.h"

// One finding. Line is the 1-based line of the first call of the method the
// rule is about, 0 when the rule reports no line.
struct mraidIssue {
  std::string ID;
  std::string Severity;  // "requirement" or "best-practice"
  std::string Title;
  std::string Detail;
  int64_t Line = 0;
  std::string Reference;

  bool operator==(const mraidIssue&) const = default;
};

// {"id", "severity", "title", "detail", "line" (left out when 0), "reference"}.
Json toJson(const mraidIssue& issue);

// The outcome for one file: {"file", "ok", "issues"}; ok exactly when there
// are no issues.
struct mraidResult {
  std::string File;
  std::vector<mraidIssue> Issues;
};
Json toJson(const mraidResult& result);

struct MraidCheckInput;
struct mraidRule;
using MraidCheck = std::optional<mraidIssue> (*)(const MraidCheckInput&, const mraidRule&);

// One row of the table; the texts are copied into the issues it reports.
struct mraidRule {
  std::string_view ID;
  std::string_view Severity;
  std::string_view Title;
  std::string_view Detail;
  std::string_view Reference;
  MraidCheck Check;
};

// The 33 rows in order.
std::span<const mraidRule> mraidRules();

// The issue a row reports, with the line when it is greater than 0.
mraidIssue mraidIssueFrom(const mraidRule& rule, int64_t line);

// Runs every row of the table in order over one page; the path decides
// whether the page is a network target (an empty path always is). Bytes that
// are not valid UTF-8 are searched as U+FFFD.
std::vector<mraidIssue> checkMraid(std::string_view page, std::string_view path = "");
