/*
 * Checks the argument lists built for zenity file dialogs and the parsing of what the dialog
 * prints, without running zenity. Each builder returns the whole argument list with the program
 * name first.
 */
#include "platform/linux/dialogs_zenity.h"

#include <gtest/gtest.h>

namespace {

using Args = std::vector<std::string>;
const fileFilter kHTML{"HTML", {"html", "htm"}};
const fileFilter kPNG{"PNG Image", {"png"}};

TEST(ZenityArgs, PickFiles) {
  // Multiple selection adds --multiple with a line-feed separator that parseDialogPaths later
  // splits on. A start folder gets a trailing slash, and the apostrophe passes through unescaped.
  EXPECT_EQ(zenityPickFilesArgs("Select HTML", {kHTML}, true, "/home/me/O'Brien"),
            (Args{"zenity", "--file-selection", "--title=Select HTML", "--multiple", "--separator=\n",
                  "--filename=/home/me/O'Brien/", "--file-filter=HTML | *.html *.htm"}));
  EXPECT_EQ(zenityPickFilesArgs("Select Mintegral ZIP", {{"ZIP", {"zip"}}}, false, ""),
            (Args{"zenity", "--file-selection", "--title=Select Mintegral ZIP", "--file-filter=ZIP | *.zip"}));
  // No filters: the single "All files" entry.
  EXPECT_EQ(zenityPickFilesArgs("T", {}, false, "/d/"),
            (Args{"zenity", "--file-selection", "--title=T", "--filename=/d/", "--file-filter=All files | *"}));
  // One --file-filter per filter, in order.
  EXPECT_EQ(zenityPickFilesArgs("T", {kHTML, kPNG}, false, ""),
            (Args{"zenity", "--file-selection", "--title=T", "--file-filter=HTML | *.html *.htm",
                  "--file-filter=PNG Image | *.png"}));
}

TEST(ZenityArgs, SaveFileAndFolder) {
  EXPECT_EQ(zenitySaveFileArgs("Save QR", "ad.png", {kPNG}, ""),
            (Args{"zenity", "--file-selection", "--save", "--confirm-overwrite", "--title=Save QR", "--filename=ad.png",
                  "--file-filter=PNG Image | *.png"}));
  // With a folder given, the default name is joined onto it. Index 5 is the --filename argument
  // after the four fixed flags and the title.
  EXPECT_EQ(zenitySaveFileArgs("Save QR", "ad.png", {}, "/out").at(5), "--filename=/out/ad.png");
  EXPECT_EQ(zenityPickFolderArgs("Select folder", ""),
            (Args{"zenity", "--file-selection", "--directory", "--title=Select folder"}));
  EXPECT_EQ(zenityPickFolderArgs("Select folder", "/home/me"),
            (Args{"zenity", "--file-selection", "--directory", "--title=Select folder", "--filename=/home/me/"}));
}

// Output is split on line feeds, with carriage returns and surrounding spaces trimmed and empty
// lines dropped. Spaces inside a name are kept.
TEST(ZenityOutput, ParseDialogPaths) {
  struct Case {
    std::string output;
    Args paths;
  } cases[] = {
      {"", {}},
      {"\n\n", {}},
      {"/a/x.html\n", {"/a/x.html"}},
      {"/a/x.html", {"/a/x.html"}},  // last line without line feed
      {"/a/x.html\r\n\n  /b/my ad.htm \r\n/c/z.html", {"/a/x.html", "/b/my ad.htm", "/c/z.html"}},
  };
  for (const auto& c : cases) EXPECT_EQ(parseDialogPaths(c.output), c.paths) << c.output;
}

}  // namespace
