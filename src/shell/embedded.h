// Files compiled into the program at build time: page HTML/JS/CSS, the product
// readme, the icon and the minified QR-code library. Names are paths below src/,
// for example "assets/common.js" or "tools/mraid/page.js".
#pragma once

#include <span>
#include <string_view>
#include <utility>

// All embedded files as (name, bytes), sorted by name.
std::span<const std::pair<std::string_view, std::string_view>> embeddedFiles();

// The bytes of one embedded file. A name that was not embedded is a build
// mistake, so it aborts with the name rather than serving an empty page.
std::string_view embeddedFile(std::string_view name);
