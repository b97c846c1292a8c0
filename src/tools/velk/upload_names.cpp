/*
 * Names things for the VELK upload: the batch timestamp, the timestamped file name, a byte-wise
 * percent-encoding that follows encodeURI's kept set, and the shared .html/.htm pattern.
 */
#include "tools/velk/upload_names.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

std::string velkTimestamp(const std::tm& local) {
  char buf[32];
  // tm_year counts from 1900 and tm_mon from 0, hence the offsets.
  std::snprintf(buf, sizeof buf, "%04d%02d%02d%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                local.tm_hour, local.tm_min, local.tm_sec);
  return buf;
}

std::string appendTimestamp(std::string_view fileName, std::string_view timestamp) {
  // Scans backwards from the end; reaching a separator ends the search, so a dot in a folder name
  // never counts.
  for (size_t i = fileName.size(); i-- > 0;) {
    char c = fileName[i];
    if (c == '/' || c == '\\') break;
    if (c == '.') {
      return std::string(fileName.substr(0, i)) + "_" + std::string(timestamp) + std::string(fileName.substr(i));
    }
  }
  return std::string(fileName) + "_" + std::string(timestamp);
}

std::string encodeURICompatible(std::string_view text) {
  static const char kept[] = "!#$&'()*+,-./:;=?@_~";
  std::string out;
  for (char ch : text) {
    unsigned char b = static_cast<unsigned char>(ch);
    bool alnum = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9');
    // The b != 0 test stops strchr from matching the string's terminator, so a NUL byte is written
    // as %00.
    if (alnum || (b != 0 && std::strchr(kept, b))) {
      out += ch;
    } else {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", b);
      out += buf;
    }
  }
  return out;
}

const RE2& htmlExtensionPattern() {
  static const RE2 pattern(R"((?i)\.html?$)");
  if (!pattern.ok()) std::abort();  // a literal pattern that fails is a build mistake
  return pattern;
}
