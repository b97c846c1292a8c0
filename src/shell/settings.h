// The settings file "config.json" in the per-user data folder. Every reader
// loads it anew, so a hand edit takes effect at the next page or action.
// A change is LoadConfig, edit, SaveConfig.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "shell/result.h"

struct VelkConfig {
  std::string UploadUrl;
  std::string OriginUrl;
  std::string PreviewBase;
  bool SkipExistsCheck = false;
};

struct ApplovinConfig {
  std::string Cookie;  // a login credential: never logged, shown or echoed
  int64_t DelayMs = 5000;
  std::optional<bool> RandomizeUserAgent;  // absent means true
};

struct SendToMobileConfig {
  int64_t Port = 0;  // 0 lets the operating system choose
};

struct AppConfig {
  VelkConfig Velk;
  ApplovinConfig Applovin;
  SendToMobileConfig SendToMobile;
  bool BetaToolsEnabled = false;
  std::string LastPickDir;  // left out of the file when empty
};

AppConfig defaultConfig();

// The per-user data folder: $LOCALAPPDATA/VazazeZuriduz, else $APPDATA/...,
// else $XDG_DATA_HOME/... or ~/.local/share/..., else appDir(). Created if missing.
std::string userDataDir();

// The folder of the running program, or the working directory.
std::string appDir();

// The file form written by SaveConfig.
std::string configFileText(const AppConfig& config);

// Reads and writes config.json inside one folder, each whole read and write
// under one mutex.
class SettingsStore {
 public:
  explicit SettingsStore(std::string folder) : m_folder(std::move(folder)) {}

  const std::string& folder() const { return m_folder; }
  std::string configPath() const;

  // Never fails: a missing or malformed file gives the defaults, a member of
  // the wrong type keeps its default while the others are taken.
  AppConfig LoadConfig();
  Status SaveConfig(const AppConfig& config);

 private:
  std::string m_folder;
  std::mutex m_configMutex;
};
