// VELK Upload: the page, the two pickers and the upload stream.
#pragma once

#include <httplib.h>

#include "shell/services.h"

void VelkPage(const httplib::Request& req, httplib::Response& res, Services& services);
void VelkPick(const httplib::Request& req, httplib::Response& res, Services& services);
void VelkPickFolder(const httplib::Request& req, httplib::Response& res, Services& services);
// Validates every row, then sends all files in one multipart POST to the
// configured upload URL and streams the progress and the server's answer.
void VelkUpload(const httplib::Request& req, httplib::Response& res, Services& services);
