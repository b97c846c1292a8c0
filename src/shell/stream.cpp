#include "shell/stream.h"

#include <memory>

Json streamEvent(const std::string& type, const std::string& message) {
  return jsonMap({{"type", type}, {"message", message}});
}

std::string streamFailureLine(const std::string& error) {
  // %q of the message; for printable text the same as a JSON string.
  return "{\"type\":\"error\",\"message\":" + Json(error).dump(-1, ' ', false, Json::error_handler_t::replace) + "}";
}

void newJSONStream(httplib::Response& res, std::function<void(const SendEvent&)> job, StreamOptions options) {
  if (options.noCache) res.set_header("Cache-Control", "no-cache");
  auto shared = std::make_shared<std::function<void(const SendEvent&)>>(std::move(job));
  res.set_chunked_content_provider(options.contentType, [shared](size_t, httplib::DataSink& sink) {
    SendEvent send = [&sink](const Json& event) {
      auto line = encodeJSON(event);
      std::string bytes = line ? *line : streamFailureLine(line.error());
      // Each write goes straight to the socket as its own chunk.
      if (sink.write(bytes.data(), bytes.size())) sink.write("\n", 1);
    };
    (*shared)(send);
    sink.done();
    return true;
  });
}
