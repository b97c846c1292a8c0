/*
 * Tests the Playworks naming helpers: the base name taken from a source path, the cleaned output
 * name typed by the user, and the table of network codes. The table entries also carry which
 * networks need a zip and their output folders. Each table case reports its own input on failure.
 */
#include <gtest/gtest.h>

#include "tools/playworks/naming.h"
#include "tools/playworks/networks.h"

namespace {

TEST(PlayworksNaming, SourceBaseName) {
  // Directories under either separator are dropped, along with the last extension and one trailing
  // lower-case suffix. Hero_mtg_al keeps _mtg, upper-case _UN stays, a dot in a directory is
  // ignored and a trailing slash is skipped.
  const std::pair<std::string, std::string> cases[] = {
      {"C:\\work\\Hero_un.html", "Hero"},
      {"/work/Hero_UN.html", "Hero_UN"},
      {"/work/Hero_mtg_al.htm", "Hero_mtg"},
      {"/work/dir.v2/Hero", "Hero"},
      {"/work/Hero.min.html/", "Hero.min"},
      {"Level_tt", "Level"},
      {"", ""},
  };
  for (const auto& [path, expected] : cases) EXPECT_EQ(playworksSourceBaseName(path), expected) << path;
}

TEST(PlayworksNaming, OutputBaseName) {
  struct Case {
    std::string baseName;
    std::string expected;
  };
  // A blank name, or one that is only an extension, falls back to Hero from /src/Hero_un.html. The
  // characters : ? < > | " * become _, outer spaces are trimmed, and directories and the extension
  // are dropped.
  const Case cases[] = {
      {"", "Hero"},
      {"   ", "Hero"},
      {"My:Game?.html", "My_Game_"},
      {" Level 2_al ", "Level 2_al"},  // the user's own suffix stays
      {"C:\\games\\Hero.html", "Hero"},
      {"a<b>c|d\"e*f", "a_b_c_d_e_f"},
      {".html", "Hero"},
      {"out/", "out"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(playworksOutputBaseName("/src/Hero_un.html", c.baseName), c.expected) << c.baseName;
}

TEST(PlayworksNaming, NetworkTable) {
  std::string codes;
  // Codes are joined in table order with a z after each one that needs a zip, so the expected
  // string pins both the order and the zip set.
  for (const auto& n : playworksNetworks()) codes += std::string(n.Code) + (playworksNeedsZip(n.Code) ? "z " : " ");
  EXPECT_EQ(codes, "al is fb ggz apz mo vuz mtgz tt ");
  EXPECT_EQ(playworksNetworkOutputFolder("gg"), "GoogleAds");
  EXPECT_FALSE(playworksIsSupportedNetwork("un"));
  // Codes are matched case-sensitively: AL is not al.
  EXPECT_FALSE(playworksIsSupportedNetwork("AL"));
}

}  // namespace
