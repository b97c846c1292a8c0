// What a Send To Mobile share serves and how its paths are read: pure
// functions over the shared files, no sockets and no file system.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One file of a share, read whole when the share starts.
struct sharedFile {
  std::string buf;
  std::string filename;  // the last element of the file's path
};

// One local IPv4 address offered to phones.
struct lanIP {
  std::string address;  // dotted decimal
  std::string iface;
};

// An address of a network interface; ipv4 is empty for any other family.
struct interfaceAddress {
  std::optional<std::array<uint8_t, 4>> ipv4;
};

// A network interface as the operating system lists it.
struct netInterface {
  std::string name;
  bool up = false;
  bool loopback = false;
  std::vector<interfaceAddress> addresses;
};

// The addresses a phone could reach: IPv4 addresses outside 127.0.0.0/8 of
// interfaces that are up and not loopback, in the given order, duplicates kept.
std::vector<lanIP> filterLanIPs(const std::vector<netInterface>& interfaces);

// The share token of 6 random bytes: URL-safe base64 without padding, 8 characters.
std::string shareTokenText(const std::array<uint8_t, 6>& bytes);

// The name with every character outside A-Z a-z 0-9 . _ - replaced by "_":
// one "_" per character, a multi-byte UTF-8 character included (a byte that
// is not valid UTF-8 counts as one character).
std::string safeFilename(std::string_view name);

// The page phones see at the share root: per file a "View in browser" link
// to view/i and a "Download .html" link to file/i.
std::string chooserPage(const std::vector<sharedFile>& files);

// The "filename" of the start reply: the one file's name, or "N files".
std::string shareSummary(const std::vector<sharedFile>& files);

// What a request to the share server asks for.
struct shareTarget {
  enum Kind { NotFound, Chooser, View, Download };
  Kind kind = NotFound;
  size_t index = 0;
};

// Reads method and path against the share prefix ("/s/" + token). Only GET
// is answered; the root (with or without "/"), view[/n] and file[/n] for an
// existing file n; anything else is NotFound.
shareTarget resolveShareTarget(std::string_view method, std::string_view path, std::string_view prefix,
                               size_t fileCount);
