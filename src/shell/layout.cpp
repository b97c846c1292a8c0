/*
 * Builds the HTML of every page: a fixed tool table, a filter that hides beta tools unless
 * enabled, and Page, which wraps a caller's body in the shared head, sidebar and footer. Page
 * reads the beta flag from the settings on each call, turns each visible tool into a sidebar
 * button with short initials, and inlines the embedded style sheet and scripts. writePage sends
 * the result as the response body.
 */
#include "shell/layout.h"

#include <glib.h>

#include "shell/embedded.h"
#include "shell/settings.h"

const char* const appVersion = APP_VERSION;

const std::vector<navItem>& navItems() {
  // A static local builds the table once on first use; the one description that depends on the
  // preview origin strips it up to and including "//".
  static const std::vector<navItem> items = {
      {"/", "Home", "", false},
      {"/velk", "VELK Upload", "Upload HTML to the internal VELK server", false},
      {"/applovin", "AppLovin Playable Preview",
       "Upload to " + std::string(applovinPreviewOrigin.substr(applovinPreviewOrigin.find("//") + 2)) +
           " playable preview (QR preview)",
       false},
      {"/base64", "Base64 Scanner", "Find non-base64 assets in HTML", false},
      {"/mobile", "Send To Mobile", "Share HTML to a phone via LAN + QR", false},
      {"/mraid", "MRAID Checker", "Check MRAID requirements and best practices", false},
      {"/mintegral", "Mintegral Checker", "Validate Mintegral playable ZIPs against PlayTurbo checks", false},
      {"/playworks", "Playworks Converter", "Convert Playworks HTML to per-network variants", true},
  };
  return items;
}

std::vector<navItem> visibleNavItems(bool betaEnabled) {
  std::vector<navItem> out;
  for (const auto& item : navItems())
    if (!item.Beta || betaEnabled) out.push_back(item);
  // Moves beta items behind every non-beta item, and non-beta items keep their listed order.
  // Example: [A, B(beta), C] becomes [A, C, B].
  for (size_t i = 0; i < out.size(); ++i)
    for (size_t j = i + 1; j < out.size(); ++j)
      if (out[i].Beta && !out[j].Beta) std::swap(out[i], out[j]);
  return out;
}

std::string navInitials(std::string_view label) {
  // These labels get fixed initials instead of the first letters of two words.
  if (label == "Base64 Scanner") return "B64";
  if (label == "Mintegral Checker") return "MiC";
  if (label == "AppLovin Playable Preview") return "APP";
  std::string raw(label);
  std::vector<std::string> words;
  // Splits on whitespace; runs of separators yield empty pieces, which are skipped.
  gchar** parts = g_strsplit_set(raw.c_str(), " \t\n\r\v\f", -1);
  for (gchar** p = parts; *p; ++p)
    if (**p) words.emplace_back(*p);
  g_strfreev(parts);
  if (words.empty()) return "?";
  std::string initials;
  // Takes the first character of up to two words, then upper-cases them: "Send To Mobile" gives
  // "ST" and "Home" gives "H". A word that is not valid UTF-8 contributes its first byte only.
  for (size_t i = 0; i < words.size() && i < 2; ++i) {
    const gchar* start = words[i].c_str();
    const gchar* next = g_utf8_validate(start, -1, nullptr) ? g_utf8_next_char(start) : start + 1;
    initials.append(start, next);
  }
  gchar* upper = g_utf8_strup(initials.c_str(), -1);
  std::string out = upper;
  g_free(upper);
  return out;
}

const char* boolAttr(bool value) { return value ? "true" : "false"; }

// Both quote kinds are escaped, so the result can sit in single- or double-quoted attributes.
std::string htmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&#34;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string Page(SettingsStore& settings, std::string_view path, std::string_view title, std::string_view body) {
  bool beta = settings.LoadConfig().BetaToolsEnabled;
  std::string nav;
  for (const auto& item : visibleNavItems(beta)) {
    nav += "<button type=\"button\" class=\"nav-link";
    // Exact match only: the item whose Path equals the requested path is marked active.
    if (item.Path == path) nav += " active";
    nav += "\" data-path=\"" + htmlEscape(item.Path) + "\" title=\"" + htmlEscape(item.Label) + "\">";
    nav += "<span class=\"nav-icon\">" + htmlEscape(navInitials(item.Label)) + "</span>";
    nav += "<span class=\"nav-text\">" + htmlEscape(item.Label) + "</span>";
    if (item.Beta) nav += "<span class=\"beta-pill\">Beta</span>";
    nav += "</button>";
  }

  std::string html;
  html.reserve(body.size() + 32768);
  html += "<!DOCTYPE html>\n<html><head>\n<meta charset=\"UTF-8\" />\n<title>";
  html += htmlEscape(title);
  html += " \u2014 Mirovo Duruvud</title><style>";
  html += embeddedFile("assets/common.css");
  html += "</style><script>";
  html += embeddedFile("assets/common.js");
  html += "</script></head><body><aside class=\"sidebar\"><div class=\"sidebar-header\">"
          "<span class=\"sidebar-title\">Mirovo Duruvud</span>"
          "<button id=\"sidebarToggle\" class=\"sidebar-toggle\" title=\"Toggle sidebar\" "
          "aria-label=\"Toggle sidebar\">\u2630</button></div><nav class=\"sidebar-nav\">";
  html += nav;
  html += "</nav></aside><div class=\"app-shell\"><div class=\"content\">";
  html += body;
  html += "</div><div class=\"app-footer\"><button id=\"betaToolsToggle\" class=\"beta-tools-toggle\" data-enabled=\"";
  // The footer switch carries the current flag and labels itself with the opposite action.
  html += boolAttr(beta);
  html += "\">";
  html += beta ? "Hide beta" : "Show beta";
  html += "</button><span class=\"app-footer-version\">";
  html += appVersion;
  html += " - KWTR 51390</span><button type=\"button\" class=\"app-footer-link\" data-path=\"/changelog\">"
          "Changelog</button></div></div><script>";
  html += embeddedFile("assets/layout.js");
  html += "</script></body></html>";
  return html;
}

void writePage(httplib::Response& res, Services& services, std::string_view path, std::string_view title,
               std::string_view body) {
  res.set_content(Page(services.settings, path, title, body), "text/html; charset=utf-8");
}
