// The Markdown subset of the product readme, turned into HTML for the
// Changelog page. Every text is HTML-escaped before any markup is added, so a
// readme can never inject markup of its own.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The whole document: "#", "##" and "###" headings, a line that is only a
// bold text (a version line, shown as a heading), "- " lists, paragraphs and
// fenced blocks of changes.
std::string renderChangelogMarkdown(std::string_view text);

// One fenced block: section names and "- " items, items with eight or more
// leading spaces marked as nested.
std::string renderChangelogBlock(const std::vector<std::string>& lines);

// Escapes the text, then turns **x** into <strong> and `x` into <code>, bold
// first.
std::string renderInlineMarkdown(std::string_view text);

// Wraps the text between each pair of delimiters in <tag>...</tag>; a
// delimiter without a partner stays as it is.
std::string replaceDelimited(std::string_view text, std::string_view delimiter, std::string_view tag);

// The number of space characters at the start of the line; a tab ends it.
size_t leadingSpaceCount(std::string_view line);
