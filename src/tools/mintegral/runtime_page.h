// The runtime preview page: the checklist, the event log, mute and reload
// around the monitored ad.
#pragma once

#include <string>

#include "tools/mintegral/payload.h"

// The whole runtime page for a payload: the fixed head, the boot data (the
// checks, file name and ZIP size as HTML-safe JSON with sorted keys), and the
// checklist script.
std::string mintegralRuntimeHTML(const mintegralRuntimePayload& payload);
