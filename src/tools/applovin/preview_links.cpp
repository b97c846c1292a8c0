/*
 * Derives what the AppLovin tool reports and saves for a stored file: the fileResult event with
 * its preview links and QR image URL, the QR image's base name, and a file name in a folder that
 * the caller's test says is free.
 */
#include "tools/applovin/preview_links.h"

#include "shell/files.h"
#include "shell/http_client.h"
#include "tools/velk/upload_names.h"

Json applovinFileResult(const std::string& previewOrigin, const std::string& qrImageEndpoint, const std::string& name,
                        const std::string& hash) {
  return jsonMap({
      {"type", "fileResult"},
      {"name", name},
      {"hash", hash},
      {"previewUrl", previewOrigin + "/getPreviewHTML?preview=" + hash},
      {"pageUrl", previewOrigin + "/playablePreview?preview=" + hash + "&qr=1"},
      {"qrImg", qrImageEndpoint + "?size=250x250&data=" + urlQueryEscape(hash)},
  });
}

std::string qrBaseName(const std::string& name) {
  std::string base = name.empty() ? "qr" : name;
  RE2::Replace(&base, htmlExtensionPattern(), "");
  for (char& c : base) {
    if (std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos) c = '_';
  }
  return base.empty() ? "qr" : base;
}

std::string freeQrPath(const std::string& folder, const std::string& base,
                       const std::function<bool(const std::string&)>& taken) {
  std::string target = joinPath(folder, base + ".png");
  // With base.png and base (1).png already taken, this yields base (2).png; the loop runs until
  // taken() returns false.
  for (int n = 1; taken(target); n++) target = joinPath(folder, base + " (" + std::to_string(n) + ").png");
  return target;
}
