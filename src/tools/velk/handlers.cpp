/*
 * Serves the VELK Upload tool: the page, file and folder pickers, and a streamed upload. The
 * upload decodes its rows and checks each one for an existing .html file and a non-blank iteration
 * name, reporting every failing row at once before anything is sent. Otherwise it builds one
 * multipart form with numbered file and iteration fields and posts it to the configured URL with
 * browser-like headers. Progress is streamed as status events, ending in one done or error event.
 */
#include "tools/velk/handlers.h"

#include <glib.h>

#include <ctime>
#include <string>
#include <vector>

#include "shell/embedded.h"
#include "shell/file_io.h"
#include "shell/files.h"
#include "shell/http_client.h"
#include "shell/json_records.h"
#include "shell/layout.h"
#include "shell/multipart.h"
#include "shell/pickers.h"
#include "shell/settings.h"
#include "shell/stream.h"
#include "shell/text.h"
#include "tools/velk/upload_names.h"

namespace {

// One row of the request: the client's row id, the file path and the iteration name.
struct velkRow {
  std::string ID;
  std::string Path;
  std::string Iteration;
};

// Blank means white space only (Unicode white space included).
bool isBlank(const std::string& text) {
  const char* end = text.data() + text.size();
  for (const char* p = text.data(); p < end;) {
    gunichar c = g_utf8_get_char_validated(p, end - p);
    // GLib returns (gunichar)-1 for an invalid sequence and -2 for an incomplete one; either one
    // makes the text not blank.
    if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) return false;
    // U+0085 counts as space in addition to whatever g_unichar_isspace accepts.
    if (!g_unichar_isspace(c) && c != 0x85) return false;
    p = g_utf8_next_char(p);
  }
  return true;
}

// The first failing check of a row, or empty when the row is valid.
std::string rowError(const velkRow& row) {
  // The checks run in this order: missing file, blank iteration, then extension. A row with
  // several faults reports only the first.
  if (row.Path.empty() || !fileExists(row.Path)) return "File missing";
  if (isBlank(row.Iteration)) return "Iteration name required";
  if (!RE2::PartialMatch(row.Path, htmlExtensionPattern())) return "Must be .html";
  return "";
}

std::string localTimestamp(std::chrono::system_clock::time_point now) {
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  return velkTimestamp(local);
}

std::string withoutSpaces(std::string text) {
  std::erase(text, ' ');
  return text;
}

Json errorEvent(const std::string& message) { return streamEvent("error", message); }

// Go decodes a reply into a map, so its members come back in key order.
Result<Json> parseReplyObject(const std::string& body) {
  try {
    nlohmann::json parsed = nlohmann::json::parse(body);
    // A JSON null is accepted as well as an object; any other top-level type is an error.
    if (!parsed.is_object() && !parsed.is_null()) return Error{"not an object"};
    return Json(parsed);
  } catch (const nlohmann::json::exception& e) {
    return Error{e.what()};
  }
}

void runUpload(const std::string& requestBody, Services& services, const SendEvent& send) {
  std::vector<velkRow> rows;
  Status rowsDecoded;
  Status decoded = decodeRequest(requestBody, [&](JsonFields& f) {
    // The rows' status is captured separately because it is produced inside the outer decoder's
    // callback; if both fail, the outer error is the one reported.
    rowsDecoded = decodeRecords(f.find("rows"), "rows", [&](JsonFields& r) {
      rows.push_back({r.text("id"), r.text("path"), r.text("iteration")});
    });
  });
  if (!decoded || !rowsDecoded) {
    send(errorEvent(decoded ? rowsDecoded.error() : decoded.error()));
    return;
  }
  AppConfig config = services.settings.LoadConfig();

  // Every row is checked so the client can mark all bad rows from one reply; if any row fails,
  // nothing is read or sent.
  Json rowErrors = Json::array();
  for (const auto& row : rows) {
    std::string error = rowError(row);
    if (!error.empty()) rowErrors.push_back(Json{{"id", row.ID}, {"message", error}});
  }
  if (!rowErrors.empty()) {
    send(jsonMap({{"type", "rowErrors"}, {"rowErrors", rowErrors}}));
    return;
  }
  // An empty row list passes validation, so it is caught here instead of posting an empty form.
  if (rows.empty()) {
    send(errorEvent("Nothing to upload."));
    return;
  }

  // One timestamp serves the whole batch, so every uploaded file name carries the same suffix.
  const std::string timestamp = localTimestamp(services.now());
  const size_t total = rows.size();
  MultipartWriter form;
  for (size_t i = 0; i < total; i++) {
    // Fields are numbered from 1: the first row becomes fileUpload_1 and iterationNameUpload_1.
    const std::string n = std::to_string(i + 1);
    const std::string name = pathBase(rows[i].Path);
    send(streamEvent("status", "Preparing " + n + "/" + std::to_string(total) + " " + name));
    auto bytes = readWholeFile(rows[i].Path);
    if (!bytes) {
      send(errorEvent("Read failed: " + bytes.error()));
      return;
    }
    createFormFileWithType(form, "fileUpload_" + n, appendTimestamp(name, timestamp), "text/html");
    form.write(*bytes);
    // Spaces are removed before encoding, so "Round 2" is sent as Round2.
    form.writeField("iterationNameUpload_" + n, encodeURICompatible(withoutSpaces(rows[i].Iteration)));
  }
  form.close();
  send(streamEvent("status", "Uploading " + std::to_string(total) + " file" + pluralS(total) + "..."));

  // The URL is checked only after the form is built, so file read failures are reported before a
  // bad URL.
  const std::string& url = config.Velk.UploadUrl;
  if (Status usable = checkRequestUrl(url); !usable) {
    send(errorEvent(usable.error()));
    return;
  }
  HttpRequest request;
  request.method = "POST";
  request.url = url;
  request.body = form.body();
  request.headers = {
      {"Content-Type", form.formDataContentType()}, {"Origin", config.Velk.OriginUrl},
      {"Referer", config.Velk.OriginUrl + "/"},     {"User-Agent", "Mozilla/5.0 (Mirovo-Duruvud-Standalone)"},
      {"X-Requested-With", "XMLHttpRequest"},       {"Accept", "*/*"},
  };
  auto reply = httpSend(request);
  if (!reply) {
    send(errorEvent("Network error: " + reply.error()));
    return;
  }
  // Any non-2xx status is an error carrying the status code and the reply body cut to 800
  // characters.
  if (reply->status < 200 || reply->status > 299) {
    send(errorEvent("HTTP " + std::to_string(reply->status) + "\n" + truncate(reply->body, 800)));
    return;
  }
  auto raw = parseReplyObject(reply->body);
  if (!raw) {
    send(errorEvent("Server returned non-JSON:\n" + truncate(reply->body, 800)));
    return;
  }
  Json preview = nullptr;
  // The preview comes from "preview" when that key is present and not null, otherwise from
  // "previewURL"; a null reply leaves it null.
  if (raw->is_object()) {
    auto p = raw->find("preview");
    preview = p != raw->end() && !p->is_null() ? *p : raw->value("previewURL", Json());
  }
  send(jsonMap({{"type", "done"}, {"preview", preview}, {"raw", *raw}, {"rawText", reply->body}}));
}

}  // namespace

void VelkPage(const httplib::Request&, httplib::Response& res, Services& services) {
  std::string body = std::string(embeddedFile("tools/velk/page.html")) + "<script>" +
                     std::string(embeddedFile("tools/velk/page.js")) + "</script>";
  writePage(res, services, "/velk", "VELK Upload", body);
}

void VelkPick(const httplib::Request&, httplib::Response& res, Services& services) {
  writeJSON(res, pickedFilesReply(pickFilesRemembering(services, "Select HTML", {htmlFileFilter()}, true)));
}

void VelkPickFolder(const httplib::Request&, httplib::Response& res, Services& services) {
  std::string folder = pickFolderRemembering(services, "Select folder");
  writeJSON(res, pickedFilesReply(folder.empty() ? std::vector<std::string>{} : collectHTMLFiles(folder)));
}

void VelkUpload(const httplib::Request& req, httplib::Response& res, Services& services) {
  Services* shared = &services;
  newJSONStream(res, [&req, shared](const SendEvent& send) { runUpload(req.body, *shared, send); });
}
