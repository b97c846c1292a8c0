// Send To Mobile: the page, its pickers, the QR-code library and the start
// and stop of the LAN share.
#pragma once

#include <httplib.h>

#include "shell/services.h"

void MobilePage(const httplib::Request& req, httplib::Response& res, Services& services);
void MobilePick(const httplib::Request& req, httplib::Response& res, Services& services);
void MobilePickFolder(const httplib::Request& req, httplib::Response& res, Services& services);
void MobileQrScript(const httplib::Request& req, httplib::Response& res, Services& services);
// Streams "Loading k/P name" per file and "Starting server...", then "done"
// with one URL per LAN address, or one "error".
void MobileStart(const httplib::Request& req, httplib::Response& res, Services& services);
void MobileStop(const httplib::Request& req, httplib::Response& res, Services& services);
