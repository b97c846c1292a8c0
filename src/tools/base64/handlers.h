// Base64 Scanner routes: the page, the two pickers and the scan stream.
#pragma once

#include <httplib.h>

#include "shell/services.h"

void Base64Page(const httplib::Request& req, httplib::Response& res, Services& services);
void Base64PickFolder(const httplib::Request& req, httplib::Response& res, Services& services);
void Base64PickFiles(const httplib::Request& req, httplib::Response& res, Services& services);
void Base64Scan(const httplib::Request& req, httplib::Response& res, Services& services);
