/*
 * Fills the embedded page template's title and description, both HTML-escaped, then appends the
 * page's styles and one script element: the shared page.js, a line feed, and then the page's own
 * script.
 */
#include "tools/scanner/page.h"

#include "shell/embedded.h"
#include "shell/layout.h"

namespace {

// Only the first occurrence is replaced; if the placeholder is missing, the text is left as it is.
void replaceOnce(std::string& text, std::string_view placeholder, std::string_view value) {
  size_t at = text.find(placeholder);
  if (at != std::string::npos) text.replace(at, placeholder.size(), value);
}

}  // namespace

std::string scannerPageBody(std::string_view title, std::string_view description, std::string_view styles,
                            std::string_view script) {
  std::string body(embeddedFile("tools/scanner/page.html"));
  replaceOnce(body, "{{title}}", htmlEscape(title));
  replaceOnce(body, "{{description}}", htmlEscape(description));
  body += "<style>";
  body += styles;
  body += "</style><script>";
  body += embeddedFile("tools/scanner/page.js");
  body += "\n";
  body += script;
  body += "</script>";
  return body;
}
