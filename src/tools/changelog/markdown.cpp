/*
 * Renders the changelog's small Markdown dialect to HTML. Text is split into lines with CRLF
 * folded to LF, and each trimmed line is classed as a fence, blank, heading, bold version line,
 * list item or paragraph. Fenced lines are gathered and rendered as a block with its own list
 * rules. Both renderers use ListState to open one ul for a run of items and close it on anything
 * else; bold and code spans are applied after escaping.
 */
#include "tools/changelog/markdown.h"

#include "shell/layout.h"

namespace {

constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

std::string_view trimmed(std::string_view line) {
  size_t start = line.find_first_not_of(kWhiteSpace);
  if (start == std::string_view::npos) return {};
  size_t end = line.find_last_not_of(kWhiteSpace);
  return line.substr(start, end - start + 1);
}

std::vector<std::string> splitLines(std::string_view text) {
  std::string normalised;
  normalised.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Only a CR followed by LF is dropped; a lone CR stays in the line, where trimming removes it
    // if it sits at either end.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    normalised += text[i];
  }
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    size_t end = normalised.find('\n', start);
    if (end == std::string::npos) {
      // The text after the last LF is kept even when empty, so "a\n" gives the lines "a" and "",
      // and the empty one closes any open list.
      lines.push_back(normalised.substr(start));
      return lines;
    }
    lines.push_back(normalised.substr(start, end - start));
    start = end + 1;
  }
}

// The "<ul>" that list items share, opened by the first item and closed by
// anything that is not an item.
class ListState {
 public:
  explicit ListState(std::string& out) : m_out(out) {}
  void open() {
    if (!m_open) m_out += "<ul>";
    m_open = true;
  }
  void close() {
    if (m_open) m_out += "</ul>";
    m_open = false;
  }

 private:
  std::string& m_out;
  bool m_open = false;
};

void appendHeading(std::string& out, std::string_view tag, std::string_view rest) {
  out += "<" + std::string(tag) + ">" + renderInlineMarkdown(trimmed(rest)) + "</" + std::string(tag) + ">";
}

}  // namespace

std::string renderChangelogMarkdown(std::string_view text) {
  std::string out;
  ListState list(out);
  bool inFence = false;
  std::vector<std::string> fence;
  for (const std::string& line : splitLines(text)) {
    std::string_view t = trimmed(line);
    // The same marker both opens and closes a fence and first closes any open list; lines inside
    // are kept untrimmed so the block can read their indentation.
    if (t == "```") {
      list.close();
      if (inFence) {
        out += renderChangelogBlock(fence);
        fence.clear();
      }
      inFence = !inFence;
    } else if (inFence) {
      fence.push_back(line);
    } else if (t.empty()) {
      list.close();
    } else if (t.starts_with("### ")) {
      list.close();
      appendHeading(out, "h2", t.substr(4));
    } else if (t.starts_with("## ")) {
      list.close();
      appendHeading(out, "h2", t.substr(3));
    } else if (t.starts_with("# ")) {
      list.close();
      appendHeading(out, "h1", t.substr(2));
    } else if (t.starts_with("**") && t.ends_with("**") && t.size() > 4) {
      // A line that is only a bold text is a version line: a heading of its own.
      list.close();
      // The size check rules out "****" and shorter; "**v1.2**" gives <h2>v1.2</h2>, escaped but
      // without inline rendering, so backticks inside stay literal.
      out += "<h2>" + htmlEscape(t.substr(2, t.size() - 4)) + "</h2>";
    } else if (t.starts_with("- ")) {
      list.open();
      out += "<li>" + renderInlineMarkdown(trimmed(t.substr(2))) + "</li>";
    } else {
      list.close();
      out += "<p>" + renderInlineMarkdown(t) + "</p>";
    }
  }
  // A fence that is never closed still shows its lines.
  if (inFence) out += renderChangelogBlock(fence);
  list.close();
  return out;
}

std::string renderChangelogBlock(const std::vector<std::string>& lines) {
  std::string out = "<div class=\"changelog-block\">";
  ListState list(out);
  for (const std::string& line : lines) {
    std::string_view t = trimmed(line);
    if (t.empty()) {
      list.close();
    } else if (t.starts_with("- ")) {
      // Nested items stay in the same list; only the class indents them.
      list.open();
      // Indentation is counted on the untrimmed line and only in spaces: eight or more spaces mark
      // a nested item, so a tab-indented item is not nested.
      out += leadingSpaceCount(line) >= 8 ? "<li class=\"nested\">" : "<li>";
      out += renderInlineMarkdown(trimmed(t.substr(2))) + "</li>";
    } else {
      list.close();
      out += "<div class=\"change-section\">" + renderInlineMarkdown(t) + "</div>";
    }
  }
  list.close();
  out += "</div>";
  return out;
}

std::string renderInlineMarkdown(std::string_view text) {
  // Escaping comes first so the inserted tags are left intact; bold runs before code, so "`a
  // **b**`" gives code containing a strong element.
  return replaceDelimited(replaceDelimited(htmlEscape(text), "**", "strong"), "`", "code");
}

std::string replaceDelimited(std::string_view text, std::string_view delimiter, std::string_view tag) {
  if (delimiter.empty()) return std::string(text);  // nothing to pair, and find("") would never advance
  std::string out;
  for (;;) {
    size_t first = text.find(delimiter);
    if (first == std::string_view::npos) break;
    size_t second = text.find(delimiter, first + delimiter.size());
    // An unpaired delimiter stops the search and stays as written; for example, "a **b" comes out
    // unchanged.
    if (second == std::string_view::npos) break;
    out += text.substr(0, first);
    out += "<" + std::string(tag) + ">";
    out += text.substr(first + delimiter.size(), second - first - delimiter.size());
    out += "</" + std::string(tag) + ">";
    text = text.substr(second + delimiter.size());
  }
  out += text;
  return out;
}

size_t leadingSpaceCount(std::string_view line) {
  size_t count = 0;
  while (count < line.size() && line[count] == ' ') ++count;
  return count;
}
