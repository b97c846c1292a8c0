// The Base64 scanner's search: the asset references of an HTML page that are
// not inlined as base64 data URIs. A pure text scan; nothing is fetched.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// False for "#fragment", "javascript:..." and "mailto:"/"tel:" values (any
// letter case); true for everything else, the empty value included.
bool isAssetReference(std::string_view value);

// With script elements removed, the quoted src, href, poster and data-src
// values (those that are asset references), then the url(...) values of the
// page, trimmed, each once, leaving out base64 data URIs. Bytes that are not
// valid UTF-8 are searched, and reported, as U+FFFD.
std::vector<std::string> findNonBase64Assets(std::string_view page);
