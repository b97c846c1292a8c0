/*
 * Serves the Changelog page: the readme rendered from Markdown inside the tool's panel markup,
 * with the page's own stylesheet inlined after it, wrapped by the shared page layout.
 */
#include "tools/changelog/handlers.h"

#include "shell/embedded.h"
#include "shell/layout.h"
#include "tools/changelog/document.h"
#include "tools/changelog/markdown.h"

void ChangelogPage(const httplib::Request&, httplib::Response& res, Services& services) {
  std::string body =
      "<div class=\"tool-header\"><h1 class=\"tool-title\">Changelog</h1>"
      "<p class=\"tool-description\">Loaded from README.md.</p></div>"
      "<section class=\"tool-panel changelog-panel\"><div class=\"panel-body changelog-content\">" +
      renderChangelogMarkdown(readChangelog()) + "</div></section><style>" +
      std::string(embeddedFile("tools/changelog/page.css")) + "</style>";
  writePage(res, services, "/changelog", "Changelog", body);
}
