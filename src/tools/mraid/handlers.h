// MRAID Checker routes: the page, the two pickers and the scan stream.
#pragma once

#include <httplib.h>

#include "shell/services.h"

void MraidPage(const httplib::Request& req, httplib::Response& res, Services& services);
void MraidPickFolder(const httplib::Request& req, httplib::Response& res, Services& services);
void MraidPickFiles(const httplib::Request& req, httplib::Response& res, Services& services);
void MraidScan(const httplib::Request& req, httplib::Response& res, Services& services);
