// What the tools' picker endpoints share: the dialog filters, the remembered
// folder (LastPickDir) and the {"files": [{"name", "path"}]} reply.
#pragma once

#include <string>
#include <vector>

#include "shell/json.h"
#include "shell/services.h"

const fileFilter& htmlFileFilter();  // "HTML": html, htm
const fileFilter& zipFileFilter();   // "ZIP": zip
const fileFilter& pngFileFilter();   // "PNG Image": png

// A files dialog that opens in LastPickDir and, when something is chosen,
// remembers the folder of the first chosen file.
std::vector<std::string> pickFilesRemembering(Services& services, const std::string& title,
                                              const std::vector<fileFilter>& filters, bool multiple);

// A folder dialog that opens in LastPickDir and remembers the chosen folder.
std::string pickFolderRemembering(Services& services, const std::string& title);

// {"files": [{"name": last element, "path": path}, ...]}, always a list.
Json pickedFilesReply(const std::vector<std::string>& paths);
