// What the two scanners share: display names relative to the base folder.
#include "tools/scanner/scan_input.h"

#include <gtest/gtest.h>

// A trailing separator on the base is ignored and an empty base leaves the path as given. A path
// outside the base climbs with ../, a relative base shows only the file name, and Windows style
// uses backslashes.
TEST(ScanInput, DisplayNames) {
  struct Case {
    std::string path, base;
    PathStyle style;
    std::string shown;
  } cases[] = {
      {"/ads/unity/a.html", "/ads", PathStyle::Posix, "unity/a.html"},
      {"/ads/unity/a.html", "/ads/", PathStyle::Posix, "unity/a.html"},
      {"/ads/unity/a.html", "/ads/unity", PathStyle::Posix, "a.html"},
      {"/ads/a.html", "", PathStyle::Posix, "/ads/a.html"},
      {"/ads/a.html", "/other", PathStyle::Posix, "../ads/a.html"},
      {"/ads/a.html", "relative", PathStyle::Posix, "a.html"},
      {"C:\\p\\q\\b.html", "C:\\p", PathStyle::Windows, "q\\b.html"},
      {"D:\\p\\b.html", "", PathStyle::Windows, "D:\\p\\b.html"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(scanDisplayName(c.path, c.base, c.style), c.shown) << c.path << " in " << c.base;
}
