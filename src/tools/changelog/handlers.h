#pragma once

#include <httplib.h>

#include "shell/services.h"

// GET /changelog: the product readme rendered as a page.
void ChangelogPage(const httplib::Request& req, httplib::Response& res, Services& services);
