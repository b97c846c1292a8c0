/*
 * Turns one drop into HTML file paths. Path texts are normalised and looked up on disk, with
 * folders expanded to the HTML files below them; dropped contents are first written into a fresh
 * temp folder so they get paths too. Both routes feed one DropResult, which keeps HTML paths only,
 * ignores repeats by their lower-cased normalised form and counts what it turns away. Paths are
 * resolved before contents are stored, and storing first sweeps out drop folders older than a day.
 */
#include "shell/drop.h"

#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <set>
#include <vector>

#include "shell/file_io.h"
#include "shell/json.h"
#include "shell/pickers.h"

namespace {

// The cleanup sweep recognises drop folders by this prefix alone.
constexpr std::string_view kDropFolderPrefix = "vazazezuriduz-drop-";
constexpr auto kDropFolderLifetime = std::chrono::hours(24);

struct droppedFile {
  std::string Name;
  std::string Content;
};

// A fixed ASCII set, independent of the locale.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view trimSpace(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

std::string lowerASCII(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char keeps bytes above 127 valid for std::tolower.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// URL-path percent decoding ("+" stays "+"); nullopt for an invalid escape.
// Written here because curl's decoder passes invalid escapes through and a
// dropped text with one must be kept exactly as given.
std::optional<std::string> percentDecodePath(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      out += s[i];
      continue;
    }
    // An escape needs two characters after "%": in "a%2" the "%" sits at index 1 and 1 + 2 reaches
    // the size 3, so the text is rejected.
    if (i + 2 >= s.size()) return std::nullopt;
    int hi = hexValue(s[i + 1]), lo = hexValue(s[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // "%41" gives 4 * 16 + 1 = 65, the byte "A".
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return out;
}

// The "files" member: a list of {"name", "content"} objects (keys matched
// without regard to case; null entries stay empty).
std::vector<droppedFile> droppedFiles(JsonFields& fields, std::string& error) {
  std::vector<droppedFile> files;
  const Json* list = fields.find("files");
  // A missing or null member gives an empty list and no error.
  if (!list || list->is_null()) return files;
  if (!list->is_array()) {
    // The error text names the JSON type that was found instead of an array.
    error = "json: cannot unmarshal " + std::string(list->type_name()) + " into field files of type []droppedFile";
    return files;
  }
  for (const auto& item : *list) {
    droppedFile file;
    if (item.is_object()) {
      JsonFields f(item);
      file.Name = f.text("name");
      file.Content = f.text("content");
      if (!f.ok()) error = f.error();
    } else if (!item.is_null()) {
      error = "json: cannot unmarshal " + std::string(item.type_name()) + " into field files of type droppedFile";
    }
    // The first bad entry empties the whole list; the set error makes the request fail.
    if (!error.empty()) return {};
    files.push_back(std::move(file));
  }
  return files;
}

// A new, private drop folder in the temp folder; nullopt when it cannot be made.
std::optional<std::string> makeDropFolder() {
  std::error_code ec;
  auto tmp = std::filesystem::temp_directory_path(ec);
  if (ec) return std::nullopt;
  // mkdtemp replaces the trailing "XXXXXX" in place, so templ then holds the created folder's
  // name.
  std::string templ = (tmp / (std::string(kDropFolderPrefix) + "XXXXXX")).string();
  if (!::mkdtemp(templ.data())) return std::nullopt;
  return templ;
}

// The accepted files of one drop, de-duplicated by their normalised,
// lower-cased paths, and the count of items left out.
class DropResult {
 public:
  // A non-HTML path counts as skipped; a repeat is neither added nor counted.
  void accept(const std::string& path) {
    if (!isHTMLPath(path)) {
      ++m_skipped;
      return;
    }
    // "/a/X.html" and "/a/./x.html" both give the key "/a/x.html", so only the first spelling is
    // kept.
    if (!m_seen.insert(lowerASCII(normalizePath(path))).second) return;
    m_paths.push_back(path);
  }
  void skip(size_t count = 1) { m_skipped += count; }

  // "paths" is null when nothing was accepted; "files" is built from the same accepted paths.
  Json reply() const {
    return jsonMap({{"files", pickedFilesReply(m_paths)["files"]},
                    {"paths", m_paths.empty() ? Json(nullptr) : Json(m_paths)},
                    {"skipped", m_skipped}});
  }

 private:
  std::vector<std::string> m_paths;
  std::set<std::string> m_seen;
  size_t m_skipped = 0;
};

void resolvePathText(const std::string& text, DropResult& result) {
  std::string path = normalizeDroppedPath(text);
  std::error_code ec;
  // An empty text gets a default status, which does not exist, so it is skipped without touching
  // the file system.
  auto status = path.empty() ? std::filesystem::file_status{} : std::filesystem::status(path, ec);
  if (path.empty() || ec || !std::filesystem::exists(status)) {
    result.skip();
  } else if (std::filesystem::is_directory(status)) {
    // A folder adds each HTML file below it; an empty folder adds nothing and counts no skip.
    for (const auto& file : collectHTMLFiles(path)) result.accept(file);
  } else if (!std::filesystem::is_regular_file(status)) {
    result.skip();
  } else {
    result.accept(path);
  }
}

void storeDroppedFiles(const std::vector<droppedFile>& files, std::chrono::system_clock::time_point now,
                       DropResult& result) {
  cleanupStaleStandaloneDropDirs(now);
  auto folder = makeDropFolder();
  if (!folder) {
    // Without a folder, every dropped file counts as skipped.
    result.skip(files.size());
    return;
  }
  for (const auto& file : files) {
    if (!isHTMLPath(file.Name)) {
      result.skip();
      continue;
    }
    std::string name = safeStandaloneDropName(file.Name);
    std::string_view extension = dropExtension(name);
    // For "a.html" the stem is "a"; if "a.html" exists, "a_1.html" is tried, then "a_2.html".
    std::string stem = name.substr(0, name.size() - extension.size());
    std::string target = joinPath(*folder, name);
    for (int counter = 1; fileExists(target); ++counter)
      target = joinPath(*folder, stem + "_" + std::to_string(counter) + std::string(extension));
    // A file that cannot be written counts one skip and the rest go on.
    if (!writeWholeFile(target, file.Content)) {
      result.skip();
      continue;
    }
    result.accept(target);
  }
}

}  // namespace

std::string normalizeDroppedPath(std::string_view text, PathStyle style) {
  text = trimSpace(text);
  while (!text.empty() && (text.front() == '"' || text.front() == '\'')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == '"' || text.back() == '\'')) text.remove_suffix(1);
  constexpr std::string_view scheme = "file://";
  if (text.size() < scheme.size() || lowerASCII(text.substr(0, scheme.size())) != scheme) return std::string(text);
  text.remove_prefix(scheme.size());
  // An invalid escape keeps the text after the scheme undecoded.
  std::string path = percentDecodePath(text).value_or(std::string(text));
  if (style == PathStyle::Windows) {
    // "/C:/x.html" becomes "C:/x.html", then "C:\x.html".
    if (path.size() >= 3 && path[0] == '/' && path[2] == ':') path.erase(0, 1);
    std::replace(path.begin(), path.end(), '/', '\\');
  }
  return path;
}

std::string_view dropExtension(std::string_view name) {
  size_t dot = name.find_last_of('.');
  size_t sep = name.find_last_of("/\\");
  // In "dir.v2/readme" the dot lies before the last separator, so there is no extension; ".bashrc"
  // gives ".bashrc".
  if (dot == std::string_view::npos || (sep != std::string_view::npos && dot < sep)) return {};
  return name.substr(dot);
}

bool isHTMLPath(std::string_view path) {
  std::string ext = lowerASCII(dropExtension(path));
  return ext == ".html" || ext == ".htm";
}

std::string safeStandaloneDropName(std::string_view name) {
  size_t sep = name.find_last_of("/\\");
  if (sep != std::string_view::npos) name.remove_prefix(sep + 1);
  // Runs after the folder part is removed, so "C:x.html" becomes "x.html".
  if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))) name.remove_prefix(2);
  std::string safe(name);
  for (char& c : safe) {
    // Bytes of 128 and above are kept, so non-ASCII names in UTF-8 pass through.
    if (static_cast<unsigned char>(c) < 32 || std::string_view("\"*/:<>?\\|").find(c) != std::string_view::npos)
      c = '_';
  }
  // Trimming after replacement lets a name of only spaces fall back to "dropped.html".
  safe = std::string(trimSpace(safe));
  return safe.empty() ? "dropped.html" : safe;
}

void cleanupStaleStandaloneDropDirs(std::chrono::system_clock::time_point now) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path tmp = fs::temp_directory_path(ec);
  if (ec) return;
  fs::directory_iterator it(tmp, ec);
  // Listing stops at the first error.
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const fs::path& folder = it->path();
    if (!folder.filename().string().starts_with(kDropFolderPrefix)) continue;
    std::error_code entryError;
    // A link named like a drop folder is not followed.
    if (it->symlink_status(entryError).type() != fs::file_type::directory) continue;
    auto modified = fs::last_write_time(folder, entryError);
    if (entryError) continue;
    // A failed removal is ignored and left for a later sweep.
    if (now - std::chrono::file_clock::to_sys(modified) > kDropFolderLifetime) fs::remove_all(folder, entryError);
  }
}

void DropResolveEndpoint(const httplib::Request& req, httplib::Response& res, Services& services) {
  std::vector<std::string> paths;
  std::vector<droppedFile> files;
  std::string filesError;
  auto decoded = decodeRequest(req.body, [&](JsonFields& f) {
    paths = f.texts("paths");
    // droppedFiles cannot report through the decoder, so its error is collected separately.
    files = droppedFiles(f, filesError);
  });
  // The decoder's own error takes precedence over a files error.
  if (decoded && !filesError.empty()) decoded = Error{filesError};
  if (!decoded) {
    // The error reply keeps the same keys with empty values, so the page reads one shape.
    writeJSON(
        res, jsonMap({{"error", decoded.error()}, {"files", Json::array()}, {"paths", Json::array()}, {"skipped", 0}}));
    return;
  }
  DropResult result;
  for (const auto& text : paths) resolvePathText(text, result);
  // The current time comes from services, so the age check can be driven from outside.
  if (!files.empty()) storeDroppedFiles(files, services.now(), result);
  writeJSON(res, result.reply());
}
