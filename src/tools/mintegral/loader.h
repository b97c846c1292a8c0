// Loading a Mintegral playable ZIP from disk into a runtime payload.
#pragma once

#include <string>

#include "shell/result.h"
#include "tools/mintegral/payload.h"

// Reads the ZIP at path, runs the nine static checks on its root index.html
// and prepares the monitored copy of the page. Fails with "Pick a ZIP first.",
// the file system's message, "Expected a ZIP file, got a folder." or the ZIP
// reader's message.
Result<mintegralRuntimePayload> loadMintegralZip(const std::string& path);
