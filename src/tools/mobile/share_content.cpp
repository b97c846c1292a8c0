/*
 * Pure helpers behind a phone share, with no state of their own, so they may be called in any
 * order. They turn interface listings into reachable IPv4 addresses, random bytes into a token,
 * and names into header-safe file names. They also render the chooser page and summary for the
 * shared files. resolveShareTarget maps a request under the share prefix to the chooser, or to
 * viewing or downloading one file by index; the chooser's view/i and file/i links are the paths it
 * accepts.
 */
#include "tools/mobile/share_content.h"

#include <glib.h>

#include <charconv>

#include "shell/layout.h"

std::vector<lanIP> filterLanIPs(const std::vector<netInterface>& interfaces) {
  std::vector<lanIP> ips;
  for (const auto& iface : interfaces) {
    if (!iface.up || iface.loopback) continue;
    for (const auto& addr : iface.addresses) {
      if (!addr.ipv4 || (*addr.ipv4)[0] == 127) continue;
      const auto& b = *addr.ipv4;
      ips.push_back(
          {std::to_string(b[0]) + "." + std::to_string(b[1]) + "." + std::to_string(b[2]) + "." + std::to_string(b[3]),
           iface.name});
    }
  }
  return ips;
}

std::string shareTokenText(const std::array<uint8_t, 6>& bytes) {
  // Six bytes are exactly eight base64 characters, so there is no padding.
  gchar* encoded = g_base64_encode(bytes.data(), bytes.size());
  std::string token = encoded;
  // g_base64_encode returns a newly allocated string, so it is copied into token before g_free
  // releases it.
  g_free(encoded);
  // Swapping "+" and "/" for "-" and "_" lets the token sit in a URL path without escaping.
  for (char& c : token) {
    if (c == '+') c = '-';
    if (c == '/') c = '_';
  }
  return token;
}

std::string safeFilename(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  size_t i = 0;
  while (i < name.size()) {
    unsigned char c = name[i];
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
        c == '-') {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    out += '_';
    // Only the byte count matters here. A valid sequence is skipped whole by its lead byte's
    // length, so a two-byte "é" gives one "_". An invalid or truncated sequence returns -1 or -2
    // and advances one byte, giving one "_" per bad byte.
    gunichar decoded = g_utf8_get_char_validated(name.data() + i, static_cast<gssize>(name.size() - i));
    bool valid = decoded != static_cast<gunichar>(-1) && decoded != static_cast<gunichar>(-2);
    i += valid ? g_utf8_skip[c] : 1;
  }
  return out;
}

std::string chooserPage(const std::vector<sharedFile>& files) {
  std::string html =
      "<!DOCTYPE html>\n<html><head>\n<meta charset=\"UTF-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<title>Send To Mobile</title>\n<style>\n"
      "body{font-family:-apple-system,BlinkMacSystemFont,\"Segoe UI\",Roboto,sans-serif;margin:0;padding:24px;"
      "background:#111;color:#eee}\n"
      "h1{font-size:18px;font-weight:500;margin-bottom:4px;opacity:0.85}\n"
      ".item{margin-bottom:26px}\n"
      ".file{font-size:13px;opacity:0.6;margin-bottom:10px;word-break:break-all}\n"
      "a.btn{display:block;padding:18px;margin-bottom:14px;border-radius:10px;font-size:17px;font-weight:500;"
      "text-align:center;text-decoration:none}\n"
      "a.view{background:#2d7dff;color:#fff}\n"
      "a.dl{background:#2a2a2a;color:#eee;border:1px solid #3a3a3a}\n"
      "</style>\n</head><body>\n<h1>Mirovo Duruvud</h1>\n";
  for (size_t i = 0; i < files.size(); ++i) {
    // The escaped name fills both the visible text and the download attribute; index i is the one
    // resolveShareTarget reads from view/i and file/i.
    const std::string name = htmlEscape(files[i].filename);
    const std::string n = std::to_string(i);
    html += "<div class=\"item\"><div class=\"file\">" + name + "</div>" + "<a class=\"btn view\" href=\"view/" + n +
            "\">View in browser</a>" + "<a class=\"btn dl\" href=\"file/" + n + "\" download=\"" + name +
            "\">Download .html</a></div>\n";
  }
  html += "</body></html>\n";
  return html;
}

std::string shareSummary(const std::vector<sharedFile>& files) {
  // Only exactly one file shows its name; zero files gives "0 files".
  if (files.size() == 1) return files.front().filename;
  return std::to_string(files.size()) + " files";
}

namespace {

// A decimal integer with an optional sign and nothing else around it.
std::optional<int64_t> parseDecimal(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  // A lone sign or empty text is refused. The digit scan runs before from_chars, so it never sees
  // a second sign, spaces or other characters.
  if (text.empty()) return std::nullopt;
  for (char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  uint64_t magnitude = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  // from_chars already refuses anything past uint64_t; this bound also keeps the negation below
  // from overflowing.
  if (magnitude > static_cast<uint64_t>(INT64_MAX)) return std::nullopt;
  int64_t value = static_cast<int64_t>(magnitude);
  return negative ? -value : value;
}

}  // namespace

shareTarget resolveShareTarget(std::string_view method, std::string_view path, std::string_view prefix,
                               size_t fileCount) {
  // Any other method, or a path outside the prefix, is NotFound.
  if (method != "GET" || !path.starts_with(prefix)) return {};
  std::string_view rest = path.substr(prefix.size());
  if (rest.empty() || rest == "/") return {shareTarget::Chooser, 0};
  // With at least one file, the bare "/file" and "/view" forms name file 0; with none they fall
  // through and end as NotFound.
  if (fileCount > 0) {
    if (rest == "/file" || rest == "/file/0") return {shareTarget::Download, 0};
    if (rest == "/view" || rest == "/view/0") return {shareTarget::View, 0};
  }
  if (!rest.starts_with("/view/") && !rest.starts_with("/file/")) return {};
  // "/view/1/" and "/view/01" name file 1; "/view//1" has three parts.
  size_t first = rest.find_first_not_of('/');
  size_t last = rest.find_last_not_of('/');
  // rest starts with "/view/" or "/file/", so first and last are always found. Trimming outer
  // slashes turns "/file/2/" into "file/2", which must then hold exactly one slash.
  std::string_view trimmed = rest.substr(first, last - first + 1);
  size_t slash = trimmed.find('/');
  if (slash == std::string_view::npos || trimmed.find('/', slash + 1) != std::string_view::npos) return {};
  // Indices below zero or at or past fileCount are NotFound: with 3 files, "/view/2" is View 2 and
  // "/view/3" fails.
  auto n = parseDecimal(trimmed.substr(slash + 1));
  if (!n || *n < 0 || static_cast<uint64_t>(*n) >= fileCount) return {};
  // After the starts_with check, the part before the slash can only be "view" or "file".
  return {trimmed.substr(0, slash) == "view" ? shareTarget::View : shareTarget::Download, static_cast<size_t>(*n)};
}
