// What the AppLovin tool derives from names and preview codes: the fileResult
// event of a stored file, the base name of a saved QR image and a free file
// name for it.
#pragma once

#include <functional>
#include <string>

#include "shell/json.h"

// {"type":"fileResult", "name", "hash", "previewUrl", "pageUrl", "qrImg"}:
// the preview code goes unchanged into the two preview links and as a query
// component into the QR image URL.
Json applovinFileResult(const std::string& previewOrigin, const std::string& qrImageEndpoint, const std::string& name,
                        const std::string& hash);

// The file base name for a QR image of an uploaded file: a final .html/.htm
// dropped, \ / : * ? " < > | replaced by "_", never empty ("qr").
std::string qrBaseName(const std::string& name);

// folder/base.png, or the first of folder/base (1).png, (2).png, ... for
// which taken() is false.
std::string freeQrPath(const std::string& folder, const std::string& base,
                       const std::function<bool(const std::string&)>& taken);
