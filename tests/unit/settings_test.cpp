/*
 * Tests SettingsStore, which loads and saves config.json in the folder it is given, and
 * userDataDir, which picks the user data folder from the environment. Loading falls back to
 * defaultConfig for each field that is missing or mistyped, and for the whole file when it is
 * broken or not an object. Saving writes a fixed indented layout with owner-only permissions,
 * leaves out optional fields that were never set, and loads back to the same values.
 */
#include "shell/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "testing/temp_dir.h"

TEST(Settings, MissingFileGivesDefaultsAndWritesNothing) {
  TempDir dir;
  SettingsStore store(dir.path().string());
  AppConfig c = store.LoadConfig();
  EXPECT_EQ(c.Velk.UploadUrl, defaultConfig().Velk.UploadUrl);
  EXPECT_EQ(c.Applovin.DelayMs, 5000);
  EXPECT_FALSE(c.Applovin.RandomizeUserAgent.has_value());
  EXPECT_FALSE(c.BetaToolsEnabled);
  // Loading alone must not create the file.
  EXPECT_FALSE(std::filesystem::exists(store.configPath()));
}

TEST(Settings, PartialAndFaultyFiles) {
  // A mistyped delayMs ("5s") keeps 5000 while the rest still applies, and keys match in any case.
  // An explicit empty uploadUrl is kept and null means unset. Truncated JSON or an array drops the
  // whole file, including the valid uploadUrl "x".
  struct Case {
    std::string file;
    bool beta;
    int64_t delay;
    std::string uploadUrl;
    std::optional<bool> randomize;
  } cases[] = {
      {R"({"betaToolsEnabled":true})", true, 5000, defaultConfig().Velk.UploadUrl, {}},
      {R"({"applovin":{"delayMs":"5s","randomizeUserAgent":false},"BETATOOLSENABLED":true})", true, 5000,
       defaultConfig().Velk.UploadUrl, false},
      {R"({"velk":{"uploadUrl":""},"applovin":{"delayMs":250,"randomizeUserAgent":null}})", false, 250, "", {}},
      {R"({"velk":{"uploadUrl":"x"},"betaToolsEnabled":tru)", false, 5000, defaultConfig().Velk.UploadUrl, {}},
      {"[]", false, 5000, defaultConfig().Velk.UploadUrl, {}},
  };
  for (const auto& c : cases) {
    TempDir dir;
    dir.write("config.json", c.file);
    AppConfig got = SettingsStore(dir.path().string()).LoadConfig();
    EXPECT_EQ(got.BetaToolsEnabled, c.beta) << c.file;
    EXPECT_EQ(got.Applovin.DelayMs, c.delay) << c.file;
    EXPECT_EQ(got.Velk.UploadUrl, c.uploadUrl) << c.file;
    EXPECT_EQ(got.Applovin.RandomizeUserAgent, c.randomize) << c.file;
  }
}

TEST(Settings, SaveWritesTheFileFormAndRoundTrips) {
  TempDir dir;
  SettingsStore store(dir.path().string());
  // A broken file loads as defaults, and saving then overwrites it.
  dir.write("config.json", "{garbage");
  AppConfig c = store.LoadConfig();
  c.Applovin.Cookie = "a=1&b=<2>";
  ASSERT_TRUE(store.SaveConfig(c).ok());
  std::string text = readFile(store.configPath());
  EXPECT_EQ(text,
            "{\n"
            "  \"velk\": {\n"
            "    \"uploadUrl\": \"" +
                c.Velk.UploadUrl +
                "\",\n"
                "    \"originUrl\": \"" +
                c.Velk.OriginUrl +
                "\",\n"
                "    \"previewBase\": \"" +
                c.Velk.PreviewBase +
                "\",\n"
                "    \"skipExistsCheck\": false\n"
                "  },\n"
                "  \"applovin\": {\n"
                "    \"cookie\": \"a=1\\u0026b=\\u003c2\\u003e\",\n"
                "    \"delayMs\": 5000\n"
                "  },\n"
                "  \"sendToMobile\": {\n"
                "    \"port\": 0\n"
                "  },\n"
                "  \"betaToolsEnabled\": false\n"
                "}");
  EXPECT_EQ(store.LoadConfig().Applovin.Cookie, "a=1&b=<2>");

  // The file holds a login cookie: only its owner may read it.
  struct stat st {};
  ASSERT_EQ(::stat(store.configPath().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  c.LastPickDir = "/home/me/ads";
  c.Applovin.RandomizeUserAgent = true;
  ASSERT_TRUE(store.SaveConfig(c).ok());
  text = readFile(store.configPath());
  EXPECT_NE(text.find("\"delayMs\": 5000,\n    \"randomizeUserAgent\": true\n"), std::string::npos) << text;
  // Once set, randomizeUserAgent follows delayMs and lastPickDir comes last.
  EXPECT_NE(text.find("\"betaToolsEnabled\": false,\n  \"lastPickDir\": \"/home/me/ads\"\n}"), std::string::npos);
}

// A non-empty LOCALAPPDATA wins; an empty one falls through to APPDATA. The app folder is appended
// and created. Both variables are unset at the end so later tests see neither.
TEST(Settings, UserDataDirFollowsTheEnvironment) {
  TempDir dir;
  std::string local = (dir.path() / "local").string();
  setenv("LOCALAPPDATA", local.c_str(), 1);
  setenv("APPDATA", "/nonexistent-appdata", 1);
  EXPECT_EQ(userDataDir(), local + "/VazazeZuriduz");
  EXPECT_TRUE(std::filesystem::is_directory(local + "/VazazeZuriduz"));
  setenv("LOCALAPPDATA", "", 1);
  std::string roaming = (dir.path() / "roaming").string();
  setenv("APPDATA", roaming.c_str(), 1);
  EXPECT_EQ(userDataDir(), roaming + "/VazazeZuriduz");
  unsetenv("LOCALAPPDATA");
  unsetenv("APPDATA");
}
