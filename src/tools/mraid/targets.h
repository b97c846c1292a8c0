// Which files the MRAID checker treats as builds for AppLovin, ironSource or
// Unity: by a network folder in their path or by a network suffix in their name.
#pragma once

#include <string_view>

#include "shell/files.h"

// True when a folder above the file (not the file name) is named exactly,
// in any letter case, "al", "applovin", "app-lovin", "is", "ironsource",
// "iron-source", "iron_source", "un", "unity", "unityads", "unity-ads" or
// "unity_ads". The folder part is split at "/" and "\" alike.
bool isInSupportedMraidFolderPath(std::string_view path, PathStyle style = nativePathStyle);

// True for the empty path, a path inside a network folder, or a file name
// ending "_al.html", "_is.html", "_un.html", "_al.htm", "_is.htm" or "_un.htm"
// in any letter case.
bool mraidIsNetworkTarget(std::string_view path, PathStyle style = nativePathStyle);
