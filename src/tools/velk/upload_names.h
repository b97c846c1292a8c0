// How the VELK upload names files and fields: the request timestamp, the
// timestamped upload name and the iteration-name field value.
#pragma once

#include <re2/re2.h>

#include <ctime>
#include <string>
#include <string_view>

// The local time as 14 digits, YYYYMMDDhhmmss (20250307090501).
std::string velkTimestamp(const std::tm& local);

// "_" + timestamp goes before the last "." of the name; the dot is looked for
// from the end and not past a "/" or "\". Without one it goes at the end:
// ad.html -> ad_T.html, ad.final.HTML -> ad.final_T.HTML, readme -> readme_T.
std::string appendTimestamp(std::string_view fileName, std::string_view timestamp);

// Every byte that JavaScript's encodeURI would escape becomes %XX (upper-case
// hex): ASCII letters, digits and !#$&'()*+,-./:;=?@_~ are kept.
std::string encodeURICompatible(std::string_view text);

// "(?i)\.html?$": a path or name that ends in .html or .htm, any case. The
// AppLovin tool checks its paths and names its QR files with it too.
const RE2& htmlExtensionPattern();
