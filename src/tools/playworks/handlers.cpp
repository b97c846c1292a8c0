/*
 * Serves the converter's page and its JSON endpoints. The page body is built once from embedded
 * HTML and script, with the network checkbox grid spliced in at a marker. The two pickers answer
 * from native dialogs. The convert handler decodes its JSON request and streams status events,
 * then ends with either one "done" event holding a result per output or one "error" event. The
 * source is read once, the Unity copy is made first, and then each requested network is converted
 * in request order.
 */
#include "tools/playworks/handlers.h"

#include "shell/embedded.h"
#include "shell/file_io.h"
#include "shell/files.h"
#include "shell/json.h"
#include "shell/layout.h"
#include "shell/pickers.h"
#include "shell/stream.h"
#include "tools/playworks/convert.h"
#include "tools/playworks/naming.h"
#include "tools/playworks/networks.h"

namespace {

// One checkbox row per network, in table order; every network but TikTok
// starts ticked.
std::string networkGrid() {
  std::string rows;
  for (const auto& network : playworksNetworks()) {
    std::string code = htmlEscape(network.Code);
    rows += "<label class=\"network-row\"><input type=\"checkbox\" class=\"net-cb\" data-tag=\"" + code + "\"";
    // The tick is decided by code alone, so a network added to the table starts ticked unless it
    // is listed here.
    if (network.Code != "tt") rows += " checked";
    rows += " /><span class=\"network-label\">" + htmlEscape(network.Label) + "</span><span class=\"mono muted\">" +
            code + "</span><span class=\"hint\">" + htmlEscape(network.Note) + "</span></label>";
  }
  return rows;
}

std::string pageBody() {
  constexpr std::string_view marker = "<!--networks-->";
  std::string body(embeddedFile("tools/playworks/page.html"));
  // Only the first occurrence of the marker is replaced by the grid.
  body.replace(body.find(marker), marker.size(), networkGrid());
  // The page script goes inline after the HTML rather than as a linked file.
  body += "<script>";
  body += embeddedFile("tools/playworks/page.js");
  body += "</script>";
  return body;
}

// playworksNetworkResult: network, file, ok, and error only when there is one.
Json networkResult(const std::string& network, const Result<std::string>& outcome) {
  Json result = Json::object();
  result["network"] = network;
  // A failed outcome still gets an empty "file", so only "error" is ever missing from a result.
  result["file"] = outcome ? *outcome : std::string();
  result["ok"] = outcome.ok();
  // An error with empty text leaves the key out rather than sending "".
  if (!outcome && !outcome.error().empty()) result["error"] = outcome.error();
  return result;
}

Json errorEvent(const std::string& message) {
  return jsonMap({{"type", "error"}, {"message", message}, {"results", Json::array()}});
}

void runConversion(const std::string& body, const SendEvent& send) {
  playworksConvertOptions options;
  auto decoded = decodeRequest(body, [&](JsonFields& f) {
    options.SourcePath = f.text("sourcePath");
    options.OutputDir = f.text("outputDir");
    options.BaseName = f.text("baseName");
    options.Networks = f.texts("networks");
  });
  // Each early failure sends one error event with an empty results array, and that event ends the
  // stream.
  if (!decoded) return send(errorEvent(decoded.error()));
  // The empty check comes first so an empty path never reaches the file system.
  if (options.SourcePath.empty() || !fileExists(options.SourcePath)) return send(errorEvent("Source file not found."));
  if (!makeDirectories(options.OutputDir)) return send(errorEvent("Could not create output folder."));

  send(streamEvent("status", "Reading source HTML..."));
  auto read = readWholeFile(options.SourcePath);
  if (!read) return send(errorEvent("Could not read source: " + read.error()));
  // The one read is shared by the Unity copy and every network conversion below.
  playworksSource source(std::move(*read));

  Json results = Json::array();
  send(streamEvent("status", "Converting Unity..."));
  // "un" tags the Unity copy in the results even though it is not a network code.
  results.push_back(networkResult("un", copyPlayworksUnityInput(source.bytes(), options)));
  const size_t count = options.Networks.size();
  for (size_t i = 0; i < count; ++i) {
    const std::string& code = options.Networks[i];
    // The count covers only the requested networks. With codes al and fb, this sends "Converting
    // 1/2 al" and then "Converting 2/2 fb".
    send(streamEvent("status", "Converting " + std::to_string(i + 1) + "/" + std::to_string(count) + " " + code));
    results.push_back(networkResult(code, convertPlayworksNetwork(source, code, options)));
  }
  send(jsonMap({{"type", "done"}, {"results", std::move(results)}}));
}

}  // namespace

void PlayworksPage(const httplib::Request&, httplib::Response& res, Services& services) {
  // Built on the first request and reused for every later one.
  static const std::string body = pageBody();
  writePage(res, services, "/playworks", "Playworks Converter", body);
}

void PlayworksPickSource(const httplib::Request&, httplib::Response& res, Services& services) {
  auto paths = services.dialogs.PickFiles("Select Playworks HTML", {htmlFileFilter()}, false, "");
  // A cancelled dialog gives no paths, and the answer is then an empty object.
  if (paths.empty()) {
    writeJSON(res, Json::object());
    return;
  }
  const std::string& path = paths.front();
  // Only the first picked path is used.
  writeJSON(res, jsonMap({{"path", path}, {"dir", pathDir(path)}, {"baseName", playworksSourceBaseName(path)}}));
}

void PlayworksPickOutput(const httplib::Request&, httplib::Response& res, Services& services) {
  writeJSON(res, jsonMap({{"path", services.dialogs.PickFolder("Select Output Folder", "")}}));
}

void PlayworksConvert(const httplib::Request& req, httplib::Response& res, Services&) {
  // The request body is copied into the callback, so the job keeps its own copy of it while the
  // stream runs.
  newJSONStream(res, [body = req.body](const SendEvent& send) { runConversion(body, send); });
}
