// How the Playworks converter names its output files. Paths are split at both
// "/" and "\", so Windows-style paths name files the same way.
#pragma once

#include <string>
#include <string_view>

// The source file's name less its extension and less one trailing network
// suffix (case-sensitive): "C:\work\Hero_un.html" gives "Hero".
std::string playworksSourceBaseName(std::string_view path);

// The base of the output file names: the user's base name (trimmed, extension
// removed, last path element, characters Windows forbids in names replaced by
// "_"), or the source base name when that leaves nothing.
std::string playworksOutputBaseName(std::string_view sourcePath, std::string_view baseName);
