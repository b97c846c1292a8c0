// Progress streams: one JSON object per line, each flushed as it is sent.
#pragma once

#include <httplib.h>

#include <functional>
#include <string>

#include "shell/json.h"

// Sends one event. Write failures (the page went away) are ignored.
using SendEvent = std::function<void(const Json&)>;

struct StreamOptions {
  std::string contentType = "application/x-ndjson; charset=utf-8";
  bool noCache = true;
};

// Answers the request with a progress stream and runs job(send) while the
// response is being written, on the request's thread. The job runs after the
// handler returns, so it must capture what it needs by value (or the request,
// which lives until the response is written). Status 200 and the headers go
// out with the first event.
void newJSONStream(httplib::Response& res, std::function<void(const SendEvent&)> job, StreamOptions options = {});

// {"message": m, "type": "status"} and the like.
Json streamEvent(const std::string& type, const std::string& message);

// The line for an event that could not be serialised.
std::string streamFailureLine(const std::string& error);
