// The common page layout: head with the shared style sheet and page helpers,
// sidebar navigation, footer with the beta switch, version and Changelog link.
#pragma once

#include <httplib.h>

#include <string>
#include <string_view>
#include <vector>

#include "shell/services.h"

extern const char* const appVersion;

struct navItem {
  std::string Path;
  std::string Label;
  std::string Description;
  bool Beta = false;
};

const std::vector<navItem>& navItems();
std::vector<navItem> visibleNavItems(bool betaEnabled);
std::string navInitials(std::string_view label);
const char* boolAttr(bool value);

// Text made safe for HTML element content and attribute values.
std::string htmlEscape(std::string_view text);

// The whole document for one page; body is inserted unchanged. Reads the beta
// flag from the settings.
std::string Page(SettingsStore& settings, std::string_view path, std::string_view title, std::string_view body);

// Sets "text/html; charset=utf-8" and writes Page(...).
void writePage(httplib::Response& res, Services& services, std::string_view path, std::string_view title,
               std::string_view body);
