// AppLovin Playable Preview: the page, the pickers, the upload stream and
// saving the QR images.
#pragma once

#include <httplib.h>

#include "shell/services.h"

void ApplovinPage(const httplib::Request& req, httplib::Response& res, Services& services);
void ApplovinPick(const httplib::Request& req, httplib::Response& res, Services& services);
void ApplovinPickFolder(const httplib::Request& req, httplib::Response& res, Services& services);
// Validates and stores each file on the preview service in turn, pausing
// DelayMs between files, and streams a fileError or fileResult per file.
void ApplovinUpload(const httplib::Request& req, httplib::Response& res, Services& services);
// Saves one QR image where the user chooses.
void ApplovinSaveQR(const httplib::Request& req, httplib::Response& res, Services& services);
// Saves every QR image into a chosen folder under free names.
void ApplovinSaveAllQRs(const httplib::Request& req, httplib::Response& res, Services& services);
