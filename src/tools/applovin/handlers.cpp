/*
 * Serves the AppLovin preview tool: its page, the file and folder pickers, a streamed upload, and
 * saving the resulting QR images. The upload handler loads the cookie, delay and user-agent choice
 * from settings, then runs runUpload inside the stream after it returns, so all of it is captured
 * by value. Each file is validated, then posted again for caching. Each file ends in exactly one
 * fileError or fileResult event, and the stream ends with done.
 */
#include "tools/applovin/handlers.h"

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "shell/embedded.h"
#include "shell/files.h"
#include "shell/json_records.h"
#include "shell/layout.h"
#include "shell/pickers.h"
#include "shell/settings.h"
#include "shell/stream.h"
#include "shell/text.h"
#include "tools/applovin/preview_links.h"
#include "tools/applovin/preview_service.h"
#include "tools/velk/upload_names.h"

namespace {

Json fileError(const std::string& name, const std::string& message) {
  return jsonMap({{"type", "fileError"}, {"name", name}, {"message", message}});
}

std::string progress(const char* step, size_t k, size_t total, const std::string& name) {
  return std::string(step) + " " + std::to_string(k) + "/" + std::to_string(total) + " " + name;
}

bool isSuccess(long status) { return status >= 200 && status <= 299; }

// A reply decoded as a JSON object; null counts as an object without members.
std::optional<Json> replyObject(const std::string& body) {
  // Arrays, scalars and unparseable text give nullopt. A null reply fails the callers' is_object
  // checks, so a null validate reply passes and a null cache reply ends as No hash.
  auto parsed = parseJSON(body);
  if (!parsed || !(parsed->is_object() || parsed->is_null())) return std::nullopt;
  return *parsed;
}

// Validates, then stores one file. Answers the fileError or fileResult event.
Json uploadOne(const ApplovinCaller& caller, const RemoteEndpoints& endpoints, const std::string& path,
               const std::string& name, const std::function<void()>& announceUpload) {
  auto form = buildApplovinForm(path);
  if (!form) return fileError(name, "Read failed: " + form.error());
  auto validated = postApplovinForm(caller, caller.origin + "/validateHTMLContent", *form);
  if (!validated) return fileError(name, "Network (validate): " + validated.error());
  std::string shortText = truncate(validated->body, 300);
  if (!isSuccess(validated->status))
    return fileError(name, "Validate HTTP " + std::to_string(validated->status) + ": " + shortText);
  // Only an object reply with a numeric code other than 200 rejects the file; a non-JSON or
  // code-less reply still goes on to the upload.
  if (auto verdict = replyObject(validated->body); verdict && verdict->is_object()) {
    auto code = verdict->find("code");
    if (code != verdict->end() && code->is_number() && code->get<double>() != 200)
      return fileError(name, "Validation failed: " + shortText);
  }

  // Called between validation and upload, so the page shows Uploading only once the file has
  // passed validation.
  announceUpload();
  form = buildApplovinForm(path);
  if (!form) return fileError(name, "Read failed: " + form.error());
  auto cached = postApplovinForm(caller, caller.origin + "/getCachedAdURL", *form);
  if (!cached) return fileError(name, "Network (cache): " + cached.error());
  shortText = truncate(cached->body, 300);
  if (!isSuccess(cached->status))
    return fileError(name, "Cache HTTP " + std::to_string(cached->status) + ": " + shortText);
  auto stored = replyObject(cached->body);
  // Unlike validation, the cache step needs JSON: a non-JSON reply is an error, and the hash must
  // be a non-empty string under results.
  if (!stored) return fileError(name, "Non-JSON: " + shortText);
  std::string hash;
  if (stored->is_object()) {
    auto results = stored->find("results");
    if (results != stored->end() && results->is_string()) hash = results->get<std::string>();
  }
  if (hash.empty()) return fileError(name, "No hash in response: " + shortText);
  return applovinFileResult(caller.origin, endpoints.qrImageEndpoint, name, hash);
}

void runUpload(const std::vector<std::string>& paths, const ApplovinCaller& caller, int64_t delayMs,
               const RemoteEndpoints& endpoints, const SendEvent& send) {
  const size_t total = paths.size();
  for (size_t i = 0; i < total; i++) {
    const std::string& path = paths[i];
    const std::string name = pathBase(path);
    const size_t k = i + 1;
    // Missing and non-HTML files are reported and skipped before any request is made.
    if (path.empty() || !fileExists(path)) {
      send(fileError(name, "File missing"));
      continue;
    }
    if (!RE2::PartialMatch(path, htmlExtensionPattern())) {
      send(fileError(name, "Must be .html"));
      continue;
    }
    // The wait depends on the index, not on how many files were sent. With the first file missing,
    // the second still waits delayMs, while a skipped file never waits itself.
    if (i > 0 && delayMs > 0) {
      send(streamEvent("status", progress("Waiting", k, total, name)));
      std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    }
    send(streamEvent("status", progress("Validating", k, total, name)));
    // The Uploading callback captures send, k, total and name by reference; it is used only inside
    // uploadOne, while all of them are alive.
    send(uploadOne(caller, endpoints, path, name,
                   [&] { send(streamEvent("status", progress("Uploading", k, total, name))); }));
  }
  // done is sent even when every file failed, so the page can tell the stream has finished.
  send(Json{{"type", "done"}});
}

Json saveReply(bool ok, const std::string& message) { return jsonMap({{"ok", ok}, {"message", message}}); }

}  // namespace

void ApplovinPage(const httplib::Request&, httplib::Response& res, Services& services) {
  std::string body = std::string(embeddedFile("tools/applovin/page.html")) + "<script>" +
                     std::string(embeddedFile("tools/applovin/page.js")) + "</script>";
  writePage(res, services, "/applovin", "AppLovin Playable Preview", body);
}

void ApplovinPick(const httplib::Request&, httplib::Response& res, Services& services) {
  writeJSON(res, pickedFilesReply(pickFilesRemembering(services, "Select HTML files", {htmlFileFilter()}, true)));
}

void ApplovinPickFolder(const httplib::Request&, httplib::Response& res, Services& services) {
  std::string folder = pickFolderRemembering(services, "Select folder");
  writeJSON(res, pickedFilesReply(folder.empty() ? std::vector<std::string>{} : collectHTMLFiles(folder)));
}

void ApplovinUpload(const httplib::Request& req, httplib::Response& res, Services& services) {
  std::vector<std::string> paths;
  // Any decode error is answered as a 400 here, before settings are loaded or a stream starts.
  Status decoded = decodeRequest(req.body, [&](JsonFields& f) { paths = f.texts("paths"); });
  if (!decoded) {
    // As Go's http.Error writes it.
    res.status = 400;
    res.set_header("X-Content-Type-Options", "nosniff");
    res.set_content(decoded.error() + "\n", "text/plain; charset=utf-8");
    return;
  }
  // Settings are read for each upload, so a changed cookie or delay applies from the next upload
  // on.
  ApplovinConfig config = services.settings.LoadConfig().Applovin;
  ApplovinCaller caller{services.endpoints.applovinPreviewOrigin, config.Cookie,
                        config.RandomizeUserAgent.value_or(true)};
  StreamOptions options;
  options.contentType = "application/x-ndjson";
  // Unlike the default stream options, this sends bare application/x-ndjson and no Cache-Control
  // header.
  options.noCache = false;
  newJSONStream(
      res,
      [paths = std::move(paths), caller, delay = config.DelayMs,
       endpoints = services.endpoints](const SendEvent& send) { runUpload(paths, caller, delay, endpoints, send); },
      options);
}

void ApplovinSaveQR(const httplib::Request& req, httplib::Response& res, Services& services) {
  std::string name, url;
  Status decoded = decodeRequest(req.body, [&](JsonFields& f) {
    name = f.text("name");
    url = f.text("url");
  });
  if (!decoded) return writeJSON(res, saveReply(false, decoded.error()));
  if (url.empty()) return writeJSON(res, saveReply(false, "Missing URL"));
  // The proposed name is qrBaseName plus .png; the empty initial folder means LastPickDir is
  // neither used nor updated here.
  std::string target = services.dialogs.PickSaveFile("Save QR", qrBaseName(name) + ".png", {pngFileFilter()}, "");
  if (target.empty()) return writeJSON(res, saveReply(false, "Cancelled"));
  if (Status saved = downloadQR(url, target); !saved)
    return writeJSON(res, saveReply(false, "Save failed: " + saved.error()));
  writeJSON(res, saveReply(true, "Saved QR: " + target));
}

void ApplovinSaveAllQRs(const httplib::Request& req, httplib::Response& res, Services& services) {
  struct item {
    std::string name, url;
  };
  std::vector<item> items;
  Status itemsDecoded;
  Status decoded = decodeRequest(req.body, [&](JsonFields& f) {
    itemsDecoded = decodeRecords(f.find("items"), "items", [&](JsonFields& i) {
      items.push_back({i.text("name"), i.text("url")});
    });
  });
  // A bad body or a bad items list gives one error message, and the body's error wins when both
  // fail.
  if (!decoded || !itemsDecoded)
    return writeJSON(res, saveReply(false, decoded ? itemsDecoded.error() : decoded.error()));
  if (items.empty()) return writeJSON(res, saveReply(false, "No items"));
  std::string folder = services.dialogs.PickFolder("Choose folder to save QRs", "");
  if (folder.empty()) return writeJSON(res, saveReply(false, "Cancelled"));

  size_t saved = 0;
  std::string errors;
  for (const auto& it : items) {
    // Each target is chosen with fileExists at that item's turn, after the earlier items have
    // already been written.
    std::string target = freeQrPath(folder, qrBaseName(it.name), fileExists);
    if (Status done = downloadQR(it.url, target); done) {
      saved++;
    } else {
      // One failed item does not stop the rest; errors collect as "name: error" joined by "; ".
      errors += (errors.empty() ? "" : "; ") + it.name + ": " + done.error();
    }
  }
  if (!errors.empty()) {
    writeJSON(res, saveReply(false, "Saved " + std::to_string(saved) + "/" + std::to_string(items.size()) +
                                        ". Errors: " + errors));
  } else {
    // For 1 this gives "Saved 1 QR to" the folder, for 3 "Saved 3 QRs to" it.
    writeJSON(res, saveReply(true, "Saved " + std::to_string(saved) + " QR" + pluralS(saved) + " to " + folder));
  }
}
