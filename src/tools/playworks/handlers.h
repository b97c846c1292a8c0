// HTTP handlers of the Playworks Converter: the page, the two pickers and the
// conversion job.
#pragma once

#include <httplib.h>

#include "shell/services.h"

// GET /playworks
void PlayworksPage(const httplib::Request& req, httplib::Response& res, Services& services);
// POST /api/playworks/pickSource: {"baseName", "dir", "path"}, or {} when cancelled.
void PlayworksPickSource(const httplib::Request& req, httplib::Response& res, Services& services);
// POST /api/playworks/pickOutput: {"path"}, empty when cancelled.
void PlayworksPickOutput(const httplib::Request& req, httplib::Response& res, Services& services);
// POST /api/playworks/convert: a progress stream ending in "done" with the
// results (the Unity copy first, then each network in request order) or "error".
void PlayworksConvert(const httplib::Request& req, httplib::Response& res, Services& services);
