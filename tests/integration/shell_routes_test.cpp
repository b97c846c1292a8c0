// The route table and the shell endpoints over real HTTP.
#include <gtest/gtest.h>

#include <future>

#include "shell/lock.h"
#include "shell/stream.h"
#include "testing/test_app.h"

namespace {

// A route table of the test's own handlers, with fake collaborators.
struct RouterWithFakes {
  // The settings store below is rooted in this temporary directory, so dir must stay declared
  // first: members are initialized in declaration order.
  TempDir dir;
  SettingsStore settings{dir.path().string()};
  FakeDialogs dialogs;
  FakeDesktop desktop;
  FakeWindow window;
  // Services is built from the members declared above it, so it must stay below them; the trailing
  // {} value-initializes its last argument.
  Services services{settings, dialogs, desktop, window, {}};
  // Handlers registered on this router receive the same Services bundle as their third argument,
  // which is how the fakes above reach them.
  Router mux{services};
};

}  // namespace

// Matching is exact, so a different letter case or a trailing slash gives 404, while a known path
// with a method it does not take gives 405 with an Allow list; DELETE /nowhere shows that the
// catch-all route takes only GET and HEAD.
TEST(Routing, ExactPathsCatchAllAnd405) {
  TestApp app;
  auto c = app.client();
  struct Case {
    std::string method, path;
    int status;
    std::string allow;
  } cases[] = {
      {"GET", "/", 200, ""},
      {"GET", "/home", 200, ""},
      {"HEAD", "/home", 200, ""},
      {"GET", "/Home", 404, ""},
      {"GET", "/home/", 404, ""},
      {"GET", "/api/betaTools", 404, ""},
      {"PUT", "/api/betaTools", 405, "GET, HEAD, POST"},
      {"POST", "/", 405, "GET, HEAD"},
      {"DELETE", "/nowhere", 405, "GET, HEAD"},
  };
  for (const auto& k : cases) {
    httplib::Request req;
    req.method = k.method;
    req.path = k.path;
    // Requests are built by hand so that methods such as PUT and DELETE can be sent through the
    // same client.
    auto res = c.send(req);
    // ASSERT stops the test on a transport failure, because res is dereferenced below.
    ASSERT_TRUE(res) << k.method << " " << k.path;
    EXPECT_EQ(res->status, k.status) << k.method << " " << k.path;
    if (k.status == 404) {
      // Every 404 answers with the same plain-text body and a nosniff header, whatever the path.
      EXPECT_EQ(res->body, "404 page not found\n");
      EXPECT_EQ(res->get_header_value("Content-Type"), "text/plain; charset=utf-8");
      EXPECT_EQ(res->get_header_value("X-Content-Type-Options"), "nosniff");
    }
    if (k.status == 405) {
      EXPECT_EQ(res->get_header_value("Allow"), k.allow) << k.method << " " << k.path;
    }
    if (k.status == 200) {
      EXPECT_EQ(res->get_header_value("Content-Type"), "text/html; charset=utf-8");
      if (k.method == "GET") {
        // Both / and /home mark the root link active; only GET is checked because a HEAD response
        // carries no body.
        EXPECT_NE(res->body.find("nav-link active\" data-path=\"/\""), std::string::npos);
      }
    }
  }
}

// The switch is read from the enabled field: extra fields are ignored, a missing field counts as
// false, and an empty body is reported as ok:false while the status stays 200.
TEST(BetaTools, StoresTheSwitch) {
  TestApp app;
  auto res = app.postJSON("/api/betaTools", R"({"enabled":true,"other":1})");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->body, "{\"ok\":true}\n");
  EXPECT_EQ(res->get_header_value("Content-Type"), "application/json");
  EXPECT_TRUE(app.settings.LoadConfig().BetaToolsEnabled);
  // With the switch on, the home page shows an extra tool, found here by its title.
  EXPECT_NE(app.client().Get("/")->body.find("Playworks Converter"), std::string::npos);

  res = app.postJSON("/api/betaTools", "{}");
  EXPECT_EQ(res->body, "{\"ok\":true}\n");
  EXPECT_FALSE(app.settings.LoadConfig().BetaToolsEnabled);

  res = app.postJSON("/api/betaTools", "");
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->body, "{\"error\":\"unexpected end of JSON input\",\"ok\":false}\n");
}

// The endpoint answers an empty 200 whether or not a window exists, and it calls the window fake
// only when mainWindowHandle is nonzero.
TEST(Focus, AnswersEmpty200AndFocusesOnlyAnExistingWindow) {
  TestApp app;
  auto res = app.postJSON("/api/focus", "");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->body, "");
  EXPECT_TRUE(app.window.focused.empty());

  // The global handle is set only for this one request and cleared right after, so later tests in
  // the same process see no window.
  mainWindowHandle.store(0x1234);
  EXPECT_EQ(app.postJSON("/api/focus", "")->status, 200);
  mainWindowHandle.store(0);
  EXPECT_EQ(app.window.focused, std::vector<uintptr_t>{0x1234});

  // The probe of a second copy sees this one through the lock file.
  ASSERT_TRUE(writeLockFile(app.dir.path().string(), app.port).ok());
  // The probe returns true because the lock file points at this running app, and probing leaves
  // the lock file in place.
  EXPECT_TRUE(focusExistingInstance(app.dir.path().string()));
  EXPECT_TRUE(std::filesystem::exists(lockFilePath(app.dir.path().string())));
}

// A stream's events reach the client one by one while the job still runs.
TEST(Stream, EventsAreFlushedAsTheyAreSent) {
  RouterWithFakes app;
  // The client fulfils firstSeen once a whole line has arrived, and the handler waits on it before
  // the second event, so the first line has to be flushed on its own rather than held until the
  // job ends.
  std::promise<void> firstSeen;
  auto firstSeenFuture = firstSeen.get_future().share();
  // The future is shared so that it can be copied into both nested lambdas; a plain std::future is
  // move-only.
  app.mux.handle("POST /stream", [firstSeenFuture](const httplib::Request&, httplib::Response& res, Services&) {
    newJSONStream(res, [firstSeenFuture](const SendEvent& send) {
      send(jsonMap({{"type", "status"}, {"message", "a<b"}}));
      // The second event waits until the client has read the first.
      firstSeenFuture.wait_for(std::chrono::seconds(10));
      send(Json{{"type", "done"}, {"n", 1}});
    });
  });
  AppServer server(app.mux);
  // bindAnyPort returns the port it chose on loopback, and the client below connects to that port.
  int port = server.bindAnyPort("127.0.0.1");
  server.serveInBackground();

  httplib::Client c("127.0.0.1", port);
  std::string body;
  bool signalled = false;
  httplib::Request req;
  req.method = "POST";
  req.path = "/stream";
  // The receiver sees the body in chunks as they arrive, so a newline in the collected text means
  // the first event is complete; the signalled flag keeps set_value from running twice, which
  // std::promise rejects by throwing.
  req.content_receiver = [&](const char* data, size_t n, uint64_t, uint64_t) {
    body.append(data, n);
    if (!signalled && body.find('\n') != std::string::npos) {
      signalled = true;
      firstSeen.set_value();
    }
    return true;
  };
  auto res = c.send(req);
  ASSERT_TRUE(res);
  EXPECT_TRUE(signalled);
  EXPECT_EQ(res->get_header_value("Content-Type"), "application/x-ndjson; charset=utf-8");
  EXPECT_EQ(res->get_header_value("Cache-Control"), "no-cache");
  EXPECT_EQ(body, "{\"message\":\"a\\u003cb\",\"type\":\"status\"}\n{\"type\":\"done\",\"n\":1}\n");
  (void)server.shutdown(std::chrono::seconds(2));
}

TEST(RequestGuard, ForeignHostsAndOriginsAreRefused) {
  TestApp app;
  const std::string port = std::to_string(app.port);
  struct Case {
    std::string method, host, origin;
    int status;
  } cases[] = {
      {"GET", "127.0.0.1:" + port, "", 200},
      {"GET", "localhost:" + port, "http://evil.example", 200},  // reads are harmless without CORS
      {"GET", "evil.example:" + port, "", 403},                  // DNS rebinding
      {"GET", "127.0.0.1", "", 403},
      {"POST", "127.0.0.1:" + port, "", 200},  // the second copy's probe, curl
      {"POST", "127.0.0.1:" + port, "http://127.0.0.1:" + port, 200},
      {"POST", "127.0.0.1:" + port, "http://localhost:" + port, 200},
      {"POST", "127.0.0.1:" + port, "http://evil.example", 403},
      {"POST", "127.0.0.1:" + port, "null", 403},
      {"POST", "127.0.0.1:" + port, "http://127.0.0.1:1", 403},
  };
  for (const auto& k : cases) {
    httplib::Request req;
    req.method = k.method;
    // POST goes to /api/focus, which answers 200 with no side effect while no window handle is
    // stored.
    req.path = k.method == "GET" ? "/" : "/api/focus";
    req.set_header("Host", k.host);
    // An empty origin in the table means the header is left out, not sent empty.
    if (!k.origin.empty()) req.set_header("Origin", k.origin);
    auto res = app.client().send(req);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, k.status) << k.method << " Host=" << k.host << " Origin=" << k.origin;
  }
}

// A streamed job answers a body that is not JSON with one "error" line.
TEST(Stream, MalformedBodyIsOneErrorEvent) {
  RouterWithFakes app;
  app.mux.handle("POST /job", [](const httplib::Request& req, httplib::Response& res, Services&) {
    newJSONStream(res, [body = req.body](const SendEvent& send) {
      // decodeRequest parses the body before running the field reader, so with "not json" it fails
      // at parsing and files is never read.
      auto st = decodeRequest(body, [](JsonFields& f) { (void)f.texts("files"); });
      // Returning right after the error event keeps done from following it.
      if (!st) return send(streamEvent("error", st.error()));
      send(jsonMap({{"type", "done"}}));
    });
  });
  AppServer server(app.mux);
  int port = server.bindAnyPort("127.0.0.1");
  server.serveInBackground();
  auto res = httplib::Client("127.0.0.1", port).Post("/job", "not json", "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  // The message begins with the JSON parser's own error text, and the status stays 200 because
  // errors travel inside the stream.
  EXPECT_EQ(res->body.rfind("{\"message\":\"[json.exception.parse_error", 0), 0u) << res->body;
  // The only newline is the final byte, so the body holds exactly one event.
  EXPECT_EQ(res->body.find('\n'), res->body.size() - 1);
  EXPECT_NE(res->body.find("\"type\":\"error\"}\n"), std::string::npos);
  (void)server.shutdown(std::chrono::seconds(2));
}
