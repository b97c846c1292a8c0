// The single-instance lock: the running copy writes "pid\nport\n" to
// ".vazazezuriduz.lock" in the user data folder; a later copy reads it and asks
// the running one, over HTTP, to bring its window to the front.
#pragma once

#include <httplib.h>

#include <atomic>
#include <cstdint>
#include <string>

#include "shell/result.h"
#include "shell/services.h"

// The main window's native handle; 0 until the window exists.
extern std::atomic<uintptr_t> mainWindowHandle;

std::string lockFilePath(const std::string& dataDir);

// True when another copy runs and answered POST /api/focus with 200. A lock
// file that is garbled or whose copy is gone or silent is deleted.
bool focusExistingInstance(const std::string& dataDir);

Status writeLockFile(const std::string& dataDir, int port);
void removeLockFile(const std::string& dataDir);

// POST /api/focus: brings the window to the front if there is one; always 200, empty.
void FocusEndpoint(const httplib::Request& req, httplib::Response& res, Services& services);
