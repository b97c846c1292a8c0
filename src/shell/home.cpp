/*
 * Renders the home page: one button per visible tool except home itself, with the stored beta
 * switch deciding which tools are visible. The buttons and the embedded home stylesheet are
 * wrapped in the shared page layout.
 */
#include "shell/home.h"

#include "shell/embedded.h"
#include "shell/layout.h"
#include "shell/router.h"
#include "shell/settings.h"

void HomePage(const httplib::Request& req, httplib::Response& res, Services& services) {
  // Any other path routed here answers not found.
  if (req.path != "/" && req.path != "/home") {
    writeNotFound(res);
    return;
  }
  std::string buttons;
  for (const auto& item : visibleNavItems(services.settings.LoadConfig().BetaToolsEnabled)) {
    if (item.Path == "/") continue;
    // Path, label and description are escaped because they land in an attribute and in text.
    buttons += "<button type=\"button\" class=\"home-tool\" data-path=\"" + htmlEscape(item.Path) +
               "\"><span class=\"home-tool-title\">" + htmlEscape(item.Label);
    if (item.Beta) buttons += " <span class=\"beta-pill\">Beta</span>";
    buttons += "</span><span class=\"home-tool-desc\">" + htmlEscape(item.Description) + "</span></button>";
  }
  std::string body =
      "<div class=\"tool-header\"><h1 class=\"tool-title\">Mirovo Duruvud</h1>"
      "<p class=\"tool-description\">Standalone build. Pick a tool to open.</p></div>"
      "<div class=\"home-tools\">" +
      buttons + "</div><style>" + std::string(embeddedFile("shell/home.css")) + "</style>";
  writePage(res, services, "/", "Home", body);
}
