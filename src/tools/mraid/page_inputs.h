// The two views of a page that the MRAID rules read besides the page text
// itself: the text of its inline scripts and the line of each MRAID method's
// first call.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

// MRAID method name (case as written) -> 1-based line of its first call.
using MraidCallLines = std::map<std::string, int64_t, std::less<>>;

// The contents of the page's script elements (matches of
// (?is)<script\b[^>]*>(.*?)</script>), joined by "\n" in document order.
std::string extractMraidScriptText(std::string_view page);

// Every call written mraid.name( (any case, white space allowed around the
// dot and before the parenthesis, all on one line), anywhere in the page.
// Lines are split at "\n" only; the first line a name is called on wins.
MraidCallLines collectMraidCallLines(std::string_view page);
