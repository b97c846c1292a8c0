// Drag-and-drop resolution: POST /api/drop/resolve turns what a page gathered
// from a drop (path texts and the contents of dropped HTML files) into one
// de-duplicated list of existing HTML files. Dropped contents are written to
// a fresh "vazazezuriduz-drop-*" folder in the temp folder so they have paths
// too; those folders outlive the process and are removed a day later by the
// next drop that carries contents.
#pragma once

#include <httplib.h>

#include <chrono>
#include <string>
#include <string_view>
#include <utility>

#include "shell/files.h"
#include "shell/services.h"

// A dropped path text made into a path: trimmed, quotes stripped from both
// ends, and a file:// URI percent-decoded (an invalid escape leaves the text
// undecoded). In Windows style "/C:/x" loses its leading slash and every "/"
// becomes "\". Any other text is returned trimmed and unquoted.
std::string normalizeDroppedPath(std::string_view text, PathStyle style = nativePathStyle);

// The extension of a name: from the last "." after the last "/" or "\";
// empty when there is none.
std::string_view dropExtension(std::string_view name);

// Whether the extension, lower-cased, is ".html" or ".htm".
bool isHTMLPath(std::string_view path);

// A file name safe to create from a dropped name: its last path element
// (a drive prefix dropped), with " * / : < > ? \ | and control characters
// replaced by "_", trimmed; "dropped.html" when nothing is left.
std::string safeStandaloneDropName(std::string_view name);

// Deletes the drop folders in the temp folder last modified more than 24
// hours before now. Failures are ignored.
void cleanupStaleStandaloneDropDirs(std::chrono::system_clock::time_point now);

// POST /api/drop/resolve {"paths": [...], "files": [{"name", "content"}]}
// answers {"files": [{"name", "path"}], "paths": [...] or null, "skipped": n},
// or, for an undecodable body, also "error" with empty lists and 0.
void DropResolveEndpoint(const httplib::Request& req, httplib::Response& res, Services& services);
