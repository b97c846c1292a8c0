// VELK upload against a fake VELK server on loopback.
#include <gtest/gtest.h>

#include <atomic>
#include <ctime>
#include <future>

#include "testing/fake_service.h"
#include "testing/test_app.h"

namespace {

using nlohmann::ordered_json;

// Saving to the settings store is enough to redirect the upload, because the handler reads the URL
// from config on each request; later tests change it between uploads of the same app.
void pointVelkAt(TestApp& app, const std::string& uploadUrl) {
  AppConfig config = app.settings.LoadConfig();
  config.Velk.UploadUrl = uploadUrl;
  config.Velk.OriginUrl = "http://velk.test";
  ASSERT_TRUE(app.settings.SaveConfig(config).ok());
}

// The rows are posted as {"rows":[...]} and every NDJSON line is parsed; the stream answers 200
// even on failure, so errors appear as events.
std::vector<ordered_json> upload(TestApp& app, const std::vector<ordered_json>& rows) {
  ordered_json body = {{"rows", rows}};
  auto res = app.postJSON("/api/velk/upload", body.dump());
  EXPECT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  return streamEvents(res->body);
}

// The name field is sent but does not appear in the results; the Preparing messages and filenames
// come from the path.
ordered_json row(const std::string& id, const std::string& path, const std::string& iteration) {
  return {{"id", id}, {"path", path}, {"iteration", iteration}, {"name", "ignored"}};
}

}  // namespace

TEST(VelkUpload, SendsEveryFileInOneMultipartPost) {
  FakeService velk([](const RecordedRequest&, httplib::Response& res) {
    res.set_content(R"({"previewURL":"http://velk.test/p/1","preview":null,"b":[2,1]})", "application/json");
  });
  TestApp app;
  pointVelkAt(app, velk.url("/src/upload.php"));
  // A fixed clock makes the timestamp added to each uploaded filename predictable, and the
  // expected stamp is formatted here in local time with the same pattern.
  const std::time_t fixed = 1741338301;
  app.services.now = [&] { return std::chrono::system_clock::from_time_t(fixed); };
  std::tm local{};
  localtime_r(&fixed, &local);
  char stamp[16];
  // The pattern yields 14 digits, which fit with the terminator in 16 bytes.
  std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M%S", &local);

  std::string a = app.dir.write("ads/ad.final.html", "<p>a</p>");
  // This name has quotes, a two-byte UTF-8 letter and an upper-case .HTM extension, and its
  // content holds a NUL byte, which tests escaping and a binary-safe read.
  std::string b = app.dir.write("ads/b \"q\" \xC3\xA9.HTM", std::string("b\0b", 3));
  // Iteration names are cleaned: " 01 full " loses every space and becomes 01full, while the é and
  // the tab in "5s/é\t" are percent-encoded and the slash is kept, giving 5s/%C3%A9%09.
  auto events = upload(app, {row("r1", a, " 01 full "), row("r2", b, "5s/\xC3\xA9\t")});

  // There are two Preparing lines, one Uploading line and one done event, because every file goes
  // into a single request.
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0], (ordered_json{{"message", "Preparing 1/2 ad.final.html"}, {"type", "status"}}));
  EXPECT_EQ(events[1]["message"], "Preparing 2/2 b \"q\" \xC3\xA9.HTM");
  EXPECT_EQ(events[2]["message"], "Uploading 2 files...");
  // preview is null in this reply, so the done event takes previewURL instead; raw holds the
  // parsed reply with its keys sorted, and rawText keeps the reply text as received.
  EXPECT_EQ(events[3].dump(),
            R"({"preview":"http://velk.test/p/1","raw":{"b":[2,1],"preview":null,"previewURL":"http://velk.test/p/1"},)"
            R"("rawText":"{\"previewURL\":\"http://velk.test/p/1\",\"preview\":null,\"b\":[2,1]}","type":"done"})");

  auto requests = velk.requests();
  ASSERT_EQ(requests.size(), 1u);
  const auto& req = requests[0];
  EXPECT_EQ(req.method, "POST");
  EXPECT_EQ(req.path, "/src/upload.php");
  // The request claims the configured origin, with Referer set to that origin plus a slash, and
  // sends no Cookie.
  EXPECT_EQ(req.header("Origin"), "http://velk.test");
  EXPECT_EQ(req.header("Referer"), "http://velk.test/");
  EXPECT_EQ(req.header("User-Agent"), "Mozilla/5.0 (Mirovo-Duruvud-Standalone)");
  EXPECT_EQ(req.header("X-Requested-With"), "XMLHttpRequest");
  EXPECT_EQ(req.header("Accept"), "*/*");
  // Content-Length must match the exact body, so the body is sent whole, not chunked.
  EXPECT_EQ(req.header("Content-Length"), std::to_string(req.body.size()));
  EXPECT_FALSE(req.headers.count("Cookie"));
  const std::string prefix = "multipart/form-data; boundary=";
  ASSERT_EQ(req.header("Content-Type").rfind(prefix, 0), 0u);
  // Each file contributes two parts, fileUpload_N and then iterationNameUpload_N, numbered from 1.
  auto parts = splitMultipart(req.body, req.header("Content-Type").substr(prefix.size()));
  ASSERT_EQ(parts.size(), 4u);
  // The stamp goes before the last dot with an underscore, so ad.final.html becomes
  // ad.final_<stamp>.html.
  EXPECT_EQ(parts[0].headers, "Content-Disposition: form-data; name=\"fileUpload_1\"; filename=\"ad.final_" +
                                  std::string(stamp) + ".html\"\r\nContent-Type: text/html\r\n");
  EXPECT_EQ(parts[0].content, "<p>a</p>");
  EXPECT_EQ(parts[1].headers, "Content-Disposition: form-data; name=\"iterationNameUpload_1\"\r\n");
  EXPECT_EQ(parts[1].content, "01full");
  EXPECT_EQ(parts[2].headers,
            "Content-Disposition: form-data; name=\"fileUpload_2\"; filename=\"b \\\"q\\\" \xC3\xA9_" +
                std::string(stamp) + ".HTM\"\r\nContent-Type: text/html\r\n");
  EXPECT_EQ(parts[2].content, std::string("b\0b", 3));
  EXPECT_EQ(parts[3].content, "5s/%C3%A9%09");
}

// Every row is checked and all failures are reported together in one rowErrors event before any
// file is sent; rows that pass, such as r2, are not listed.
TEST(VelkUpload, ValidatesEveryRowBeforeSendingAnything) {
  FakeService velk([](const RecordedRequest&, httplib::Response& res) { res.set_content("{}", "application/json"); });
  TestApp app;
  pointVelkAt(app, velk.url("/up"));
  std::string ok = app.dir.write("a/A.HTM", "x");
  std::string txt = app.dir.write("a/a.txt", "x");
  std::string missing = (app.dir.path() / "a/missing.html").string();

  // r3 and r4 show the order of the checks: a blank iteration is reported for an existing file,
  // but a missing file hides the blank name. An empty path counts as missing, and r5's .txt fails
  // the extension check.
  auto events = upload(app, {row("r1", missing, "full"), row("r2", ok, "full"), row("r3", ok, "  "),
                             row("r4", missing, " "), row("r5", txt, "x"), row("r6", "", "x")});
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].dump(),
            R"({"rowErrors":[{"id":"r1","message":"File missing"},{"id":"r3","message":"Iteration name required"},)"
            R"({"id":"r4","message":"File missing"},{"id":"r5","message":"Must be .html"},)"
            R"({"id":"r6","message":"File missing"}],"type":"rowErrors"})");

  // A folder passes the checks but cannot be read; nothing is sent.
  std::filesystem::create_directory(app.dir.path() / "folder.html");
  const std::string folder = (app.dir.path() / "folder.html").string();
  // The read error ends the job after validation has passed, so the good row r1 is not sent
  // either.
  EXPECT_EQ(upload(app, {row("r1", ok, "a"), row("r2", folder, "b")}).back(),
            (ordered_json{{"message", "Read failed: read " + folder + ": is a directory"}, {"type", "error"}}));

  // An empty or absent rows list gets a fixed message; bodies that cannot be decoded are checked
  // only for the error type, because their text comes from the JSON parser.
  struct {
    std::string body, event;
  } singles[] = {
      {R"({"rows":[]})", R"({"message":"Nothing to upload.","type":"error"})"},
      {"{}", R"({"message":"Nothing to upload.","type":"error"})"},
      {"not json", ""},
      {R"({"rows":"x"})", ""},
  };
  for (const auto& c : singles) {
    auto res = app.postJSON("/api/velk/upload", c.body);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    auto got = streamEvents(res->body);
    ASSERT_EQ(got.size(), 1u) << c.body;
    if (!c.event.empty())
      EXPECT_EQ(got[0].dump(), c.event);
    else
      EXPECT_EQ(got[0]["type"], "error") << c.body;
  }
  // No request in this test reached the server, not even after the read failure.
  EXPECT_TRUE(velk.requests().empty());
}

TEST(VelkUpload, ReportsWhatTheServerAnswers) {
  FakeService velk([](const RecordedRequest&, httplib::Response&) {});
  TestApp app;
  std::string file = app.dir.write("a.html", "x");
  // This 2000-byte body shows that an error message keeps only the first 800 bytes after the
  // status line.
  const std::string big(2000, 'e');
  struct Case {
    int status;
    std::string body, expected;  // expected: message of "error", or preview of "done"
    bool done;
  } cases[] = {
      {500, big, "HTTP 500\n" + big.substr(0, 800), false},
      {200, "<html>oops</html>", "Server returned non-JSON:\n<html>oops</html>", false},
      {200, "[1]", "Server returned non-JSON:\n[1]", false},
      {201, R"({"preview":"p","previewURL":"x"})", "\"p\"", true},
      {200, R"({"ok":true})", "null", true},
  };
  pointVelkAt(app, velk.url("/up"));
  for (const auto& c : cases) {
    // The lambda refers to c, which remains valid because upload returns only after the reply has
    // been sent.
    velk.setReply([&](const RecordedRequest&, httplib::Response& res) {
      res.status = c.status;
      res.set_content(c.body, "application/json");
    });
    auto events = upload(app, {row("r1", file, "full")});
    ASSERT_FALSE(events.empty());
    const auto& last = events.back();
    if (c.done) {
      EXPECT_EQ(last["type"], "done") << c.body;
      EXPECT_EQ(last["preview"].dump(), c.expected);
    } else {
      EXPECT_EQ(last, (ordered_json{{"message", c.expected}, {"type", "error"}})) << c.body;
    }
  }

  // A body that breaks off is judged by what arrived.
  velk.setReply([](const RecordedRequest&, httplib::Response& res) {
    // The provider promises 100 bytes, writes 11 and returns false to cut the response; the upload
    // reports the partial text as non-JSON, not as a network error.
    res.set_content_provider(100, "application/json", [](size_t, size_t, httplib::DataSink& sink) {
      sink.write("{\"preview\":", 11);
      return false;
    });
  });
  EXPECT_EQ(upload(app, {row("r1", file, "full")}).back(),
            (ordered_json{{"message", "Server returned non-JSON:\n{\"preview\":"}, {"type", "error"}}));

  // Nothing listens on the fake's port once it is gone; a URL curl cannot parse is not a network error.
  int closedPort;
  {
    // The fake is destroyed at the end of this block, so nothing listens on its port and the
    // connection is refused.
    FakeService gone([](const RecordedRequest&, httplib::Response&) {});
    closedPort = gone.port;
  }
  pointVelkAt(app, "http://127.0.0.1:" + std::to_string(closedPort) + "/up");
  auto refused = upload(app, {row("r1", file, "full")}).back();
  // Only the prefix is checked, because the rest of the message comes from the network library.
  EXPECT_EQ(refused["message"].get<std::string>().rfind("Network error: ", 0), 0u) << refused;
  pointVelkAt(app, "http://[bad/up");
  auto malformed = upload(app, {row("r1", file, "full")}).back();
  EXPECT_EQ(malformed["type"], "error");
  // The bad URL fails before any connection is made, and the message names the URL instead of
  // carrying the Network error prefix.
  EXPECT_EQ(malformed["message"].get<std::string>().rfind("parse \"http://[bad/up\": ", 0), 0u) << malformed;
}

TEST(VelkUpload, OtherRequestsAreServedWhileTheServerIsSlow) {
  // The fake's handler loops until release is set, which holds the upload open.
  std::atomic<bool> release = false;
  FakeService velk([&](const RecordedRequest&, httplib::Response& res) {
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    res.set_content(R"({"preview":"p"})", "application/json");
  });
  TestApp app;
  pointVelkAt(app, velk.url("/up"));
  std::string file = app.dir.write("a.html", "x");
  // The upload runs on another thread; the loop below waits until the fake has recorded the
  // request, so the page request surely overlaps the pending upload.
  auto pending = std::async(std::launch::async, [&] { return upload(app, {row("r1", file, "full")}); });
  while (velk.requests().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The page arrives while the upload is still blocked, which shows that handlers run
  // concurrently.
  auto page = app.client().Get("/velk");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_NE(page->body.find("id=\"rowsPanel\""), std::string::npos);
  // Setting release lets the fake answer, so the pending upload ends with done.
  release = true;
  EXPECT_EQ(pending.get().back()["type"], "done");
}

TEST(VelkPickers, RememberTheFolderAndListHtmlFiles) {
  TestApp app;
  std::string a = app.dir.write("in/sub/a.html", "x");
  app.dir.write("in/b.txt", "x");
  std::string c = app.dir.write("in/c.htm", "x");
  const std::string in = (app.dir.path() / "in").string();

  // The folder pick lists .html and .htm files at any depth in path order, skips other extensions
  // and stores the chosen folder as LastPickDir.
  app.dialogs.answer(in);
  auto res = app.postJSON("/api/velk/pickFolder", "");
  EXPECT_EQ(ordered_json::parse(res->body),
            (ordered_json{{"files", {{{"name", "c.htm"}, {"path", c}}, {{"name", "a.html"}, {"path", a}}}}}));
  EXPECT_EQ(app.settings.LoadConfig().LastPickDir, in);

  // Picking files stores the directory of the first picked file, in/sub, replacing the folder
  // saved before.
  app.dialogs.answerFiles({a, c});
  res = app.postJSON("/api/velk/pick", "");
  EXPECT_EQ(ordered_json::parse(res->body)["files"].size(), 2u);
  EXPECT_EQ(app.settings.LoadConfig().LastPickDir, in + "/sub");

  // The fake's queue is now empty, so both dialogs count as cancelled: each returns an empty list
  // and LastPickDir keeps its value.
  EXPECT_EQ(app.postJSON("/api/velk/pick", "")->body, "{\"files\":[]}\n");
  EXPECT_EQ(app.postJSON("/api/velk/pickFolder", "")->body, "{\"files\":[]}\n");
  EXPECT_EQ(app.settings.LoadConfig().LastPickDir, in + "/sub");

  auto calls = app.dialogs.calls();
  // Each endpoint was called twice, and the fake records even the cancelled dialogs.
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].kind, "folder");
  EXPECT_EQ(calls[0].title, "Select folder");
  EXPECT_EQ(calls[1].title, "Select HTML");
  EXPECT_TRUE(calls[1].multiple);
  // The file dialog opens at the folder saved by the folder pick and offers one HTML filter that
  // covers both extensions.
  EXPECT_EQ(calls[1].initialDir, in);
  ASSERT_EQ(calls[1].filters.size(), 1u);
  EXPECT_EQ(calls[1].filters[0].FilterName, "HTML");
  EXPECT_EQ(calls[1].filters[0].Extensions, (std::vector<std::string>{"html", "htm"}));
}
