// AppLovin preview upload and QR saving against fake services on loopback.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "testing/fake_service.h"
#include "testing/test_app.h"
#include "tools/applovin/preview_service.h"

namespace {

using nlohmann::ordered_json;

// A distinctive cookie value, so the tests can check that it never appears in a response body.
const std::string kCookie = "s3cr3t-c00kie";

// Points the app's AppLovin origin and QR endpoint at test addresses and saves the cookie, delay
// and user-agent randomisation into settings; a failed save fails the test.
void configure(TestApp& app, const FakeService& service, int64_t delayMs, std::optional<bool> randomize,
               const std::string& cookie = kCookie) {
  app.services.endpoints.applovinPreviewOrigin = service.url();
  app.services.endpoints.qrImageEndpoint = "http://qr.test/v1/create-qr-code/";
  AppConfig config = app.settings.LoadConfig();
  config.Applovin.Cookie = cookie;
  config.Applovin.DelayMs = delayMs;
  config.Applovin.RandomizeUserAgent = randomize;
  ASSERT_TRUE(app.settings.SaveConfig(config).ok());
}

struct Upload {
  httplib::Result res;
  std::vector<ordered_json> events;
};

// Posts the paths and splits the streamed reply into JSON events; events stay empty when the
// request itself fails.
Upload upload(TestApp& app, const std::vector<std::string>& paths) {
  ordered_json body = {{"paths", paths}};
  Upload u{app.postJSON("/api/applovin/upload", body.dump()), {}};
  EXPECT_TRUE(u.res);
  if (u.res) u.events = streamEvents(u.res->body);
  return u;
}

// Validate answers {"code":200}; the cache answers {"results": hash}.
void answerLikeTheService(const RecordedRequest& req, httplib::Response& res, const std::string& hash = "abc 1+2") {
  if (req.path == "/validateHTMLContent")
    res.set_content(R"({"code":200})", "application/json");
  else
    res.set_content(ordered_json{{"results", hash}}.dump(), "application/json");
}

// Keys are listed in alphabetical order because ordered_json equality compares objects in
// insertion order.
ordered_json status(const std::string& message) { return {{"message", message}, {"type", "status"}}; }
ordered_json fileError(const std::string& name, const std::string& message) {
  return {{"message", message}, {"name", name}, {"type", "fileError"}};
}

}  // namespace

// Of four inputs (a missing path, a.html, a .txt file and an upper-case .HTM), only the two HTML
// files reach the service, each with a validate request followed by a cache request.
TEST(ApplovinUpload, ValidatesThenStoresEachFileWithPausesBetween) {
  FakeService service([](const RecordedRequest& req, httplib::Response& res) { answerLikeTheService(req, res); });
  TestApp app;
  // Randomisation is off, so every request must carry the first entry of applovinUserAgents.
  configure(app, service, 300, false);
  std::string missing = (app.dir.path() / "missing.html").string();
  std::string a = app.dir.write("a.html", "<p>a</p>");
  std::string b = app.dir.write("b.txt", "b");
  std::string c = app.dir.write("c.HTM", "<p>c</p>");

  auto u = upload(app, {missing, a, b, c});
  ASSERT_EQ(u.res->status, 200);
  EXPECT_EQ(u.res->get_header_value("Content-Type"), "application/x-ndjson");
  EXPECT_FALSE(u.res->has_header("Cache-Control"));
  // The hash "abc 1+2" appears raw in the page and preview URLs but form-encoded in the QR data
  // parameter: the space becomes + and + becomes %2B.
  auto result = [&](const std::string& name) {
    return ordered_json{{"hash", "abc 1+2"},
                        {"name", name},
                        {"pageUrl", service.url("/playablePreview?preview=abc 1+2&qr=1")},
                        {"previewUrl", service.url("/getPreviewHTML?preview=abc 1+2")},
                        {"qrImg", "http://qr.test/v1/create-qr-code/?size=250x250&data=abc+1%2B2"},
                        {"type", "fileResult"}};
  };
  // Counters use each file's position among all four inputs, so a.html is 2/4 after the skipped
  // missing file. With a delay set, each stored file gets a Waiting status, the first one
  // included; rejected files get only a fileError.
  std::vector<ordered_json> expected = {
      fileError("missing.html", "File missing"),
      status("Waiting 2/4 a.html"),
      status("Validating 2/4 a.html"),
      status("Uploading 2/4 a.html"),
      result("a.html"),
      fileError("b.txt", "Must be .html"),
      status("Waiting 4/4 c.HTM"),
      status("Validating 4/4 c.HTM"),
      status("Uploading 4/4 c.HTM"),
      result("c.HTM"),
      {{"type", "done"}},
  };
  EXPECT_EQ(u.events, expected);
  // The cookie goes to the service but is never echoed back to the client.
  EXPECT_EQ(u.res->body.find(kCookie), std::string::npos);

  auto requests = service.requests();
  ASSERT_EQ(requests.size(), 4u);
  const char* paths[] = {"/validateHTMLContent", "/getCachedAdURL", "/validateHTMLContent", "/getCachedAdURL"};
  for (size_t i = 0; i < requests.size(); i++) {
    const auto& req = requests[i];
    EXPECT_EQ(req.path, paths[i]);
    EXPECT_EQ(req.header("Accept"), "application/json, text/javascript, */*; q=0.01");
    EXPECT_EQ(req.header("Origin"), service.url());
    EXPECT_EQ(req.header("Referer"), service.url("/playablePreview?create=1&qr=1"));
    EXPECT_EQ(req.header("X-Requested-With"), "XMLHttpRequest");
    EXPECT_EQ(req.header("User-Agent"), applovinUserAgents[0]);
    EXPECT_EQ(req.header("Cookie"), "__Host-APPLOVINID=" + kCookie);
    EXPECT_EQ(req.header("Content-Length"), std::to_string(req.body.size()));
    const std::string prefix = "multipart/form-data; boundary=";
    ASSERT_EQ(req.header("Content-Type").rfind(prefix, 0), 0u);
    auto parts = splitMultipart(req.body, req.header("Content-Type").substr(prefix.size()));
    ASSERT_EQ(parts.size(), 1u);
    // The first two requests belong to a.html and the last two to c.HTM.
    const bool first = i < 2;
    EXPECT_EQ(parts[0].headers, std::string("Content-Disposition: form-data; name=\"file\"; filename=\"") +
                                    (first ? "a.html" : "c.HTM") + "\"\r\nContent-Type: text/html\r\n");
    EXPECT_EQ(parts[0].content, first ? "<p>a</p>" : "<p>c</p>");
  }
  // The pause sits between the files, not between a file's two requests.
  EXPECT_GE(requests[2].arrived - requests[1].arrived, std::chrono::milliseconds(300));
}

// Each case uploads one file, and its outcome is the event just before done. Validate bodies are
// cut to 300 characters in errors. A validate reply without a numeric 400 code (a plain status,
// the string "400", or non-JSON) still lets the file be stored.
TEST(ApplovinUpload, EveryFailureOfOneFileIsReportedAndTheNextFollows) {
  // A code-400 body with a message long enough to show the 300-character cut.
  const std::string long400 = R"({"code":400,"message":")" + std::string(400, 'm') + "\"}";
  struct Case {
    int validateStatus;
    std::string validateBody;
    int cacheStatus;
    std::string cacheBody;
    std::string error;  // empty: the file is stored
  } cases[] = {
      {500, std::string(2000, 'v'), 200, "", "Validate HTTP 500: " + std::string(300, 'v')},
      {200, long400, 200, "", "Validation failed: " + long400.substr(0, 300)},
      {200, R"({"status":"ok"})", 200, R"({"results":"h"})", ""},
      {200, R"({"code":"400"})", 200, R"({"results":"h"})", ""},
      {200, "not json", 200, R"({"results":"h"})", ""},
      {200, "{}", 502, "bad gateway", "Cache HTTP 502: bad gateway"},
      {200, "{}", 200, "<html>", "Non-JSON: <html>"},
      {200, "{}", 200, R"({"results":""})", R"(No hash in response: {"results":""})"},
      {200, "{}", 200, R"({"results":5})", R"(No hash in response: {"results":5})"},
      {200, "{}", 200, "{}", "No hash in response: {}"},
  };
  FakeService service([](const RecordedRequest&, httplib::Response&) {});
  TestApp app;
  // With randomisation left unset, the user agent may be any entry of applovinUserAgents, as
  // checked below; the empty cookie must send no Cookie header.
  configure(app, service, 0, std::nullopt, "");
  std::string file = app.dir.write("ad.html", "x");
  for (const auto& c : cases) {
    // The reply handler is swapped for each case, while the service keeps every request across all
    // cases.
    service.setReply([&](const RecordedRequest& req, httplib::Response& res) {
      bool validate = req.path == "/validateHTMLContent";
      res.status = validate ? c.validateStatus : c.cacheStatus;
      res.set_content(validate ? c.validateBody : c.cacheBody, "application/json");
    });
    auto events = upload(app, {file}).events;
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events.front(), status("Validating 1/1 ad.html"));
    const auto& outcome = events[events.size() - 2];
    if (c.error.empty()) {
      EXPECT_EQ(outcome["type"], "fileResult") << c.validateBody;
      EXPECT_EQ(outcome["hash"], "h");
    } else {
      EXPECT_EQ(outcome, fileError("ad.html", c.error));
    }
    EXPECT_EQ(events.back(), (ordered_json{{"type", "done"}}));
  }
  // Without a delay nothing waits.
  for (const auto& event : upload(app, {file, file}).events)
    EXPECT_NE(event.value("message", "").rfind("Waiting", 0), 0u) << event;

  for (const auto& req : service.requests()) {
    EXPECT_FALSE(req.headers.count("Cookie"));  // an empty cookie sends no header
    bool known = false;
    for (const char* ua : applovinUserAgents) known = known || req.header("User-Agent") == ua;
    EXPECT_TRUE(known) << req.header("User-Agent");
  }
}

// Covers a non-JSON body (a plain-text 400 with no stream), an empty path list (just done), a
// closed port, an unreadable path and a cookie containing CRLF.
TEST(ApplovinUpload, MalformedRequestsAndTransportFailures) {
  TestApp app;
  auto res = app.postJSON("/api/applovin/upload", "nope");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 400);
  EXPECT_EQ(res->get_header_value("Content-Type"), "text/plain; charset=utf-8");
  EXPECT_EQ(res->body.find("{\"type\""), std::string::npos);
  EXPECT_EQ(app.postJSON("/api/applovin/upload", R"({"paths":[]})")->body, "{\"type\":\"done\"}\n");

  std::string file = app.dir.write("ad.html", "x");
  // The port of a service that has already shut down, so connecting to it fails.
  int closedPort;
  {
    FakeService gone([](const RecordedRequest&, httplib::Response&) {});
    closedPort = gone.port;
  }
  FakeService unused([](const RecordedRequest&, httplib::Response&) {});
  configure(app, unused, 0, false);
  app.services.endpoints.applovinPreviewOrigin = "http://127.0.0.1:" + std::to_string(closedPort);
  auto events = upload(app, {file}).events;
  // Three events: Validating, the network fileError, and done.
  ASSERT_EQ(events.size(), 3u);
  // Only the message prefix is fixed; the rest is the transport's own error text.
  EXPECT_EQ(events[1]["message"].get<std::string>().rfind("Network (validate): ", 0), 0u) << events[1];

  // A folder passes the checks but cannot be read.
  std::filesystem::create_directory(app.dir.path() / "folder.html");
  const std::string folder = (app.dir.path() / "folder.html").string();
  EXPECT_EQ(upload(app, {folder}).events[1],
            fileError("folder.html", "Read failed: read " + folder + ": is a directory"));

  // A line break in the cookie would smuggle in headers: nothing is sent and
  // the value is not repeated.
  configure(app, unused, 0, false, kCookie + "\r\nX-Injected: 1");
  auto u = upload(app, {file});
  ASSERT_EQ(u.events.size(), 3u);
  EXPECT_EQ(u.events[1], fileError("ad.html", "Network (validate): invalid header field value for \"Cookie\""));
  EXPECT_EQ(u.res->body.find(kCookie), std::string::npos);
  // The invalid header is rejected before any connection is made, so the service records no
  // request.
  EXPECT_TRUE(unused.requests().empty());
}

// The client drops the connection on the first bytes it receives; all three files must still reach
// the service, with two requests each.
TEST(ApplovinUpload, TheBatchGoesOnWhenThePageGoesAway) {
  FakeService service([](const RecordedRequest& req, httplib::Response& res) { answerLikeTheService(req, res); });
  TestApp app;
  configure(app, service, 100, false);
  std::string a = app.dir.write("a.html", "a"), b = app.dir.write("b.html", "b"), c = app.dir.write("c.html", "c");
  ordered_json body = {{"paths", {a, b, c}}};
  auto client = app.client();
  httplib::Request req;
  req.method = "POST";
  req.path = "/api/applovin/upload";
  req.body = body.dump();
  req.set_header("Content-Type", "application/json");
  req.content_receiver = [](const char*, size_t, uint64_t, uint64_t) { return false; };  // hang up at once
  (void)client.send(req);
  // Polls for up to 5 seconds (500 × 10 ms), because the batch keeps running after the client is
  // gone.
  for (int i = 0; i < 500 && service.requests().size() < 6; i++)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(service.requests().size(), 6u);
}

// Every dialog is recorded: the folder of what was picked becomes the initial folder of later
// dialogs, and an unanswered file dialog yields an empty list.
TEST(ApplovinPickers, TitlesAndRememberedFolder) {
  TestApp app;
  std::string a = app.dir.write("in/a.html", "x");
  app.dialogs.answerFiles({a});
  EXPECT_EQ(ordered_json::parse(app.postJSON("/api/applovin/pick", "")->body),
            (ordered_json{{"files", {{{"name", "a.html"}, {"path", a}}}}}));
  app.dialogs.answer((app.dir.path() / "in").string());
  EXPECT_EQ(ordered_json::parse(app.postJSON("/api/applovin/pickFolder", "")->body)["files"].size(), 1u);
  EXPECT_EQ(app.postJSON("/api/applovin/pick", "")->body, "{\"files\":[]}\n");
  auto calls = app.dialogs.calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].title, "Select HTML files");
  EXPECT_EQ(calls[1].title, "Select folder");
  EXPECT_EQ(calls[1].initialDir, (app.dir.path() / "in").string());
  EXPECT_EQ(calls[2].initialDir, (app.dir.path() / "in").string());
}

TEST(ApplovinSaveQR, SavesTheImageWhereTheUserChooses) {
  // The fake QR service answers 404 for data=gone; otherwise it answers a PNG signature followed
  // by the data parameter.
  FakeService qr([](const RecordedRequest& req, httplib::Response& res) {
    if (req.params.count("data") && req.params.find("data")->second == "gone") {
      res.status = 404;
      return;
    }
    res.set_content(std::string("\x89PNG\0", 5) + req.params.find("data")->second, "image/png");
  });
  TestApp app;
  const std::string target = (app.dir.path() / "chosen.png").string();
  struct Case {
    std::string body;
    std::string answer;  // empty: the dialog gets no answer
    std::string reply;
  } cases[] = {
      {R"({"name":"Ad Final.html","url":""})", "", R"({"message":"Missing URL","ok":false})"},
      {R"({"name":"Ad Final.html","url":")" + qr.url("/q?data=x") + "\"}", "", R"({"message":"Cancelled","ok":false})"},
      {R"({"name":"Ad Final.html","url":")" + qr.url("/q?data=x") + "\"}", target,
       R"({"message":"Saved QR: )" + target + "\",\"ok\":true}"},
      {R"({"name":"a","url":")" + qr.url("/q?data=gone") + "\"}", target,
       R"({"message":"Save failed: HTTP 404","ok":false})"},
      {"[", "", ""},
  };
  // Only cases with an answer queue one for the dialog; the malformed body "[" expects nothing
  // more than ok:false.
  for (const auto& c : cases) {
    if (!c.answer.empty()) app.dialogs.answer(c.answer);
    auto res = app.postJSON("/api/applovin/saveQr", c.body);
    ASSERT_TRUE(res);
    if (c.reply.empty())
      EXPECT_EQ(ordered_json::parse(res->body)["ok"], false);
    else
      EXPECT_EQ(res->body, c.reply + "\n") << c.body;
  }
  // Only the third case saves, so the file holds the signature followed by "x".
  EXPECT_EQ(readFile(target), std::string("\x89PNG\0x", 6));
  auto calls = app.dialogs.calls();
  ASSERT_EQ(calls.size(), 3u);  // no dialog without a URL or for a malformed body
  EXPECT_EQ(calls[0].kind, "save");
  EXPECT_EQ(calls[0].title, "Save QR");
  // The proposed name swaps the .html extension for .png.
  EXPECT_EQ(calls[0].proposedName, "Ad Final.png");
  EXPECT_EQ(calls[0].initialDir, "");
  ASSERT_EQ(calls[0].filters.size(), 1u);
  EXPECT_EQ(calls[0].filters[0].FilterName, "PNG Image");
}

TEST(ApplovinSaveAllQRs, WritesEveryImageUnderAFreeName) {
  // The "cut" reply promises 100 bytes but sends 3 and then aborts, so the save must leave no
  // partial file.
  FakeService qr([](const RecordedRequest& req, httplib::Response& res) {
    std::string data = req.params.count("data") ? req.params.find("data")->second : "";
    if (data == "gone") {
      res.status = 404;
    } else if (data == "cut") {
      res.set_content_provider(100, "image/png", [](size_t, size_t, httplib::DataSink& sink) {
        sink.write("png", 3);
        return false;
      });
    } else {
      res.set_content("png:" + data, "image/png");
    }
  });
  TestApp app;
  TempDir out;
  const std::string folder = out.path().string();
  auto item = [&](const std::string& name, const std::string& data) {
    return ordered_json{{"name", name}, {"url", qr.url("/v1/create-qr-code/?size=250x250&data=" + data)}};
  };
  auto saveAll = [&](const ordered_json& items, bool answer = true) {
    if (answer) app.dialogs.answer(folder);
    return app.postJSON("/api/applovin/saveAllQrs", ordered_json{{"items", items}}.dump())->body;
  };

  // Name clashes get " (1)" and " (2)" suffixes, both within one batch and against files already
  // in the folder; x.html and x.htm both map to x.png.
  EXPECT_EQ(saveAll(ordered_json::array({item("x.html", "1"), item("x.htm", "2")})),
            R"({"message":"Saved 2 QRs to )" + folder + "\",\"ok\":true}\n");
  EXPECT_EQ(saveAll(ordered_json::array({item("x.html", "3")})),
            R"({"message":"Saved 1 QR to )" + folder + "\",\"ok\":true}\n");
  EXPECT_EQ(readFile(folder + "/x.png"), "png:1");
  EXPECT_EQ(readFile(folder + "/x (1).png"), "png:2");
  EXPECT_EQ(readFile(folder + "/x (2).png"), "png:3");
  struct stat st {};
  ASSERT_EQ(::stat((folder + "/x.png").c_str(), &st), 0);
  // Saved images are expected to have permission bits 0644.
  EXPECT_EQ(st.st_mode & 0777, 0644u);

  EXPECT_EQ(saveAll(ordered_json::array({item("x.html", "gone")})),
            "{\"message\":\"Saved 0/1. Errors: x.html: HTTP 404\",\"ok\":false}\n");
  // A slash in a name becomes an underscore (a/b.html is saved as a_b.png); errors follow the
  // saved/total count, joined with "; ".
  auto mixed = ordered_json::parse(
      saveAll(ordered_json::array({item("a/b.html", "4"), {{"name", "e"}, {"url", ""}}, item("cut.html", "cut")})));
  EXPECT_EQ(mixed["ok"], false);
  EXPECT_EQ(mixed["message"].get<std::string>().rfind("Saved 1/3. Errors: e: ", 0), 0u) << mixed;
  EXPECT_NE(mixed["message"].get<std::string>().find("; cut.html: "), std::string::npos) << mixed;
  EXPECT_FALSE(std::filesystem::exists(folder + "/cut.png"));  // nothing half-written
  EXPECT_EQ(readFile(folder + "/a_b.png"), "png:4");

  const size_t dialogsBefore = app.dialogs.calls().size();
  // An empty item list is refused before any dialog opens, which the unchanged call count below
  // confirms.
  EXPECT_EQ(saveAll(ordered_json::array(), false), "{\"message\":\"No items\",\"ok\":false}\n");
  EXPECT_EQ(app.dialogs.calls().size(), dialogsBefore);
  // With no queued answer, the folder dialog reports Cancelled.
  EXPECT_EQ(saveAll(ordered_json::array({item("x.html", "1")}), false), "{\"message\":\"Cancelled\",\"ok\":false}\n");
  auto calls = app.dialogs.calls();
  EXPECT_EQ(calls.back().kind, "folder");
  EXPECT_EQ(calls.back().title, "Choose folder to save QRs");
  EXPECT_EQ(calls.back().initialDir, "");
}
