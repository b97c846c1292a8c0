#pragma once

#include <httplib.h>

#include "shell/services.h"

// POST /api/betaTools {"enabled": bool}: stores the beta switch.
void BetaToolsEndpoint(const httplib::Request& req, httplib::Response& res, Services& services);
