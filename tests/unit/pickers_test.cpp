/*
 * Tests the pickers that open a file or folder dialog through Services and save the chosen folder
 * in the settings as LastPickDir, plus the JSON reply built from picked paths. Each test builds a
 * fresh PickerFixture. Its SettingsStore writes into a temporary folder, and its fake dialogs
 * return answers queued beforehand while recording each call's initial folder and multiple flag. A
 * picker call with no answer queued comes back empty, which the tests treat as a cancel.
 */
#include "shell/pickers.h"

#include <gtest/gtest.h>

#include "shell/settings.h"
#include "testing/fakes.h"
#include "testing/temp_dir.h"

namespace {

// Members are built in declaration order: settings needs dir's path, and services needs the four
// members above it, so this order must stay.
struct PickerFixture {
  TempDir dir;
  SettingsStore settings{dir.path().string()};
  FakeDialogs dialogs;
  FakeDesktop desktop;
  FakeWindow window;
  Services services{settings, dialogs, desktop, window, {}};

  // The ASSERT_TRUE here is fatal only for this void helper, not for the calling test.
  void remember(const std::string& folder) {
    AppConfig config = settings.LoadConfig();
    config.LastPickDir = folder;
    ASSERT_TRUE(settings.SaveConfig(config));
  }
};

TEST(Pickers, FilesDialogOpensInAndRemembersTheFolderOfTheFirstFile) {
  PickerFixture f;
  f.remember("/home/me/O'Brien");
  f.dialogs.answerFiles({"/home/me/ads/b.html", "/home/me/other/a.html", "/home/me/ads/c.htm"});
  auto paths = pickFilesRemembering(f.services, "Select HTML", {htmlFileFilter()}, true);
  EXPECT_EQ(paths, (std::vector<std::string>{"/home/me/ads/b.html", "/home/me/other/a.html", "/home/me/ads/c.htm"}));
  ASSERT_EQ(f.dialogs.calls().size(), 1u);
  EXPECT_EQ(f.dialogs.calls()[0].initialDir, "/home/me/O'Brien");
  EXPECT_TRUE(f.dialogs.calls()[0].multiple);
  // The parent of the first returned path is remembered, even though the second file lies in
  // /home/me/other.
  EXPECT_EQ(f.settings.LoadConfig().LastPickDir, "/home/me/ads");

  // A cancel leaves the remembered folder as it was.
  EXPECT_TRUE(pickFilesRemembering(f.services, "Select HTML", {htmlFileFilter()}, true).empty());
  EXPECT_EQ(f.settings.LoadConfig().LastPickDir, "/home/me/ads");
}

TEST(Pickers, FolderDialogRemembersTheChosenFolderAndKeepsOtherSettings) {
  PickerFixture f;
  AppConfig config = f.settings.LoadConfig();
  config.BetaToolsEnabled = true;
  ASSERT_TRUE(f.settings.SaveConfig(config));
  f.dialogs.answer("/home/me/builds");
  EXPECT_EQ(pickFolderRemembering(f.services, "Select folder"), "/home/me/builds");
  // With no folder saved yet, the dialog opens with an empty initial folder.
  EXPECT_EQ(f.dialogs.calls()[0].initialDir, "");
  AppConfig after = f.settings.LoadConfig();
  EXPECT_EQ(after.LastPickDir, "/home/me/builds");
  // The loaded config is saved back with only LastPickDir changed, so BetaToolsEnabled survives.
  EXPECT_TRUE(after.BetaToolsEnabled);

  EXPECT_EQ(pickFolderRemembering(f.services, "Select folder"), "");
  EXPECT_EQ(f.dialogs.calls()[1].initialDir, "/home/me/builds");
  EXPECT_EQ(f.settings.LoadConfig().LastPickDir, "/home/me/builds");
}

TEST(Pickers, FilesReplyIsAlwaysAList) {
  EXPECT_EQ(encodeJSON(pickedFilesReply({})).value(), R"({"files":[]})");
  EXPECT_EQ(encodeJSON(pickedFilesReply({"/a/b/x.html", "/a/y&z.htm"})).value(),
            R"({"files":[{"name":"x.html","path":"/a/b/x.html"},{"name":"y\u0026z.htm","path":"/a/y\u0026z.htm"}]})");
}

}  // namespace
