// HTTP handlers of the Mintegral Checker: the tool page, the picker, the load
// endpoint, and the runtime preview's page, ad and scripts.
#pragma once

#include <httplib.h>

#include "shell/services.h"

// GET /mintegral
void MintegralPage(const httplib::Request& req, httplib::Response& res, Services& services);
// POST /api/mintegral/pick → {"path"}; empty when cancelled.
void MintegralPick(const httplib::Request& req, httplib::Response& res, Services& services);
// POST /api/mintegral/load {"path"} → {"fileName","runtimeUrl","zipSize"} or {"error"}.
void MintegralLoad(const httplib::Request& req, httplib::Response& res, Services& services);
// GET /mintegral/runtime: the checklist page; 404 while nothing is loaded.
void MintegralRuntimePage(const httplib::Request& req, httplib::Response& res, Services& services);
// GET /mintegral/ad: the loaded index.html with the monitoring scripts; 404 while nothing is loaded.
void MintegralAd(const httplib::Request& req, httplib::Response& res, Services& services);
// GET /mintegral/monitor.js
void MintegralMonitor(const httplib::Request& req, httplib::Response& res, Services& services);
// GET /mintegral/preview-util.js
void MintegralPreviewUtil(const httplib::Request& req, httplib::Response& res, Services& services);
