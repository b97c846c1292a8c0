// The two shell actions pages may ask for: putting a text on the clipboard
// and opening a link or folder with the desktop's default handler.
#pragma once

#include <httplib.h>

#include "shell/services.h"

// POST /api/clipboard {"text"}: answers {"ok": true}, or "ok" false with the
// decoder's or the clipboard helper's message in "error".
void ClipboardEndpoint(const httplib::Request& req, httplib::Response& res, Services& services);

// POST /api/open {"url"}: hands the value, uninspected, to OpenInBrowser and
// answers {"ok": true}; only an undecodable body answers "ok" false.
void OpenEndpoint(const httplib::Request& req, httplib::Response& res, Services& services);
