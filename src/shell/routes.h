#pragma once

#include "shell/router.h"

// The route table: every page and endpoint of the loopback server.
Router buildMux(Services& services);
