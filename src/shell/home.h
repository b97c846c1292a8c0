#pragma once

#include <httplib.h>

#include "shell/services.h"

// GET "/" and "/home": the tool list. Any other GET path is the catch-all's 404.
void HomePage(const httplib::Request& req, httplib::Response& res, Services& services);
