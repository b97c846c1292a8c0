/*
 * Turns AppConfig to and from config.json. Loading starts from the built-in defaults and overlays
 * each well-typed member found in the file. Saving writes the whole record through a file only the
 * owner can read, and both run under the store's mutex. The folder helpers choose where the store
 * lives from environment variables, falling back to the program's folder.
 */
#include "shell/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "shell/json.h"

namespace fs = std::filesystem;

namespace {

// Build-time addresses of the in-house VELK server and the public preview site.
constexpr const char* kVelkServer = "velk.mirovo.lan";
constexpr const char* kPreviewHost = "playables.mirovo.games";

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

void readInto(AppConfig& c, const Json& root) {
  JsonFields top(root);
  // A section that is absent or not an object is skipped entirely, so all its members keep their
  // defaults.
  auto section = [&](std::string_view key) -> const Json* {
    const Json* v = top.find(key);
    return v && v->is_object() ? v : nullptr;
  };
  // Each member is read on its own, so a wrong type only loses that member.
  auto take = [](JsonFields& f, std::string_view key, auto& field, auto read) {
    if (!f.find(key) || f.find(key)->is_null()) return;
    // Reading through a copy of the reader lets ok() judge this one member; the value is stored
    // only when that read passed.
    JsonFields one(f);
    auto v = (one.*read)(key);
    if (one.ok()) field = v;
  };
  if (const Json* v = section("velk")) {
    JsonFields f(*v);
    take(f, "uploadUrl", c.Velk.UploadUrl, &JsonFields::text);
    take(f, "originUrl", c.Velk.OriginUrl, &JsonFields::text);
    take(f, "previewBase", c.Velk.PreviewBase, &JsonFields::text);
    take(f, "skipExistsCheck", c.Velk.SkipExistsCheck, &JsonFields::flag);
  }
  if (const Json* v = section("applovin")) {
    JsonFields f(*v);
    take(f, "cookie", c.Applovin.Cookie, &JsonFields::text);
    take(f, "delayMs", c.Applovin.DelayMs, &JsonFields::integer);
    // Read by hand because it is optional: null resets it to absent, and any non-boolean leaves it
    // as it was.
    if (const Json* r = f.find("randomizeUserAgent")) {
      if (r->is_null()) c.Applovin.RandomizeUserAgent.reset();
      else if (r->is_boolean()) c.Applovin.RandomizeUserAgent = r->get<bool>();
    }
  }
  if (const Json* v = section("sendToMobile")) {
    JsonFields f(*v);
    take(f, "port", c.SendToMobile.Port, &JsonFields::integer);
  }
  take(top, "betaToolsEnabled", c.BetaToolsEnabled, &JsonFields::flag);
  take(top, "lastPickDir", c.LastPickDir, &JsonFields::text);
}

}  // namespace

AppConfig defaultConfig() {
  AppConfig c;
  c.Velk.UploadUrl = std::string("http://") + kVelkServer + "/src/upload_HTML_Experimental.php";
  c.Velk.OriginUrl = std::string("http://") + kVelkServer;
  c.Velk.PreviewBase = std::string("https://") + kPreviewHost + "/phaser/";
  return c;
}

std::string appDir() {
  std::error_code ec;
  // /proc/self/exe names the running binary on Linux; canonical resolves any further links, and
  // the unresolved path is used if that fails.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && !exe.empty()) {
    fs::path resolved = fs::canonical(exe, ec);
    return (ec ? exe : resolved).parent_path().string();
  }
  fs::path cwd = fs::current_path(ec);
  return ec ? std::string() : cwd.string();
}

std::string userDataDir() {
  std::string base = env("LOCALAPPDATA");
  if (base.empty()) base = env("APPDATA");
  if (base.empty()) base = env("XDG_DATA_HOME");
  if (base.empty() && !env("HOME").empty()) base = env("HOME") + "/.local/share";
  if (base.empty()) return appDir();
  fs::path dir = fs::path(base) / "VazazeZuriduz";
  std::error_code ec;
  // A creation failure is ignored; the path is returned anyway, so a later load gives defaults and
  // a save reports the open error.
  fs::create_directories(dir, ec);
  return dir.string();
}

std::string configFileText(const AppConfig& c) {
  Json applovin = {{"cookie", c.Applovin.Cookie}, {"delayMs", c.Applovin.DelayMs}};
  if (c.Applovin.RandomizeUserAgent) applovin["randomizeUserAgent"] = *c.Applovin.RandomizeUserAgent;
  Json root = {
      {"velk",
       {{"uploadUrl", c.Velk.UploadUrl},
        {"originUrl", c.Velk.OriginUrl},
        {"previewBase", c.Velk.PreviewBase},
        {"skipExistsCheck", c.Velk.SkipExistsCheck}}},
      {"applovin", applovin},
      {"sendToMobile", {{"port", c.SendToMobile.Port}}},
      {"betaToolsEnabled", c.BetaToolsEnabled},
  };
  // An empty LastPickDir is omitted, and loading a file without it leaves the default empty
  // string, so the round trip is unchanged.
  if (!c.LastPickDir.empty()) root["lastPickDir"] = c.LastPickDir;
  return encodeJSONIndented(root).value();
}

std::string SettingsStore::configPath() const { return (fs::path(m_folder) / "config.json").string(); }

AppConfig SettingsStore::LoadConfig() {
  std::lock_guard lock(m_configMutex);
  AppConfig config = defaultConfig();
  std::ifstream in(configPath(), std::ios::binary);
  // A missing or unreadable file gives the defaults, as does text that is not a JSON object.
  if (!in) return config;
  std::stringstream text;
  text << in.rdbuf();
  auto parsed = parseJSON(text.str());
  if (parsed && parsed->is_object()) readInto(config, *parsed);
  return config;
}

Status SettingsStore::SaveConfig(const AppConfig& config) {
  std::lock_guard lock(m_configMutex);
  std::string text = configFileText(config);
  // The file holds the AppLovin login cookie, so only the owner may read it.
  int fd = ::open(configPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return Error{"open " + configPath() + ": " + std::strerror(errno)};
  ::fchmod(fd, 0600);
  size_t done = 0;
  // write may store fewer bytes than asked, so the loop continues from where the last write
  // stopped until all of text is out.
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      std::string message = "write " + configPath() + ": " + std::strerror(errno);
      ::close(fd);
      return Error{message};
    }
    done += static_cast<size_t>(n);
  }
  if (::close(fd) != 0) return Error{"close " + configPath() + ": " + std::strerror(errno)};
  return Status::Ok();
}
