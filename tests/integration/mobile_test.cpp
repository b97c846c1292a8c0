// Send To Mobile over real HTTP: the start stream on the main server, then
// the share server itself, reached on 127.0.0.1 at the share's port only.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <future>
#include <thread>

#include "shell/embedded.h"
#include "shell/json.h"
#include "shell/stream.h"
#include "testing/test_app.h"
#include "tools/mobile/share_server.h"

namespace {

// Offers the given addresses as the machine's LAN addresses (127.0.0.1 by
// default) and stops whatever share a test left running.
class FakeLan {
 public:
  // Each instance installs its own address list through setLanIPSource, so a test sees exactly the
  // addresses it passes and nothing from the host's interfaces.
  explicit FakeLan(std::vector<lanIP> ips = {{"127.0.0.1", "lo"}}) { set(std::move(ips)); }
  // Stops the share before dropping the address source, so no test's server keeps listening into
  // the next test.
  ~FakeLan() {
    stopActiveShare();
    setLanIPSource(nullptr);
  }
  // The lambda captures the list by value, so the caller's vector may go out of scope; calling set
  // again replaces the list seen by later starts.
  void set(std::vector<lanIP> ips) {
    setLanIPSource([ips] { return ips; });
  }
};

// Parsed reply of one start request: every newline-terminated JSON event in order, plus the raw
// body for use in failure messages.
struct Started {
  std::vector<Json> events;
  std::string body;
  const Json& last() const { return events.back(); }
  // A start is successful only when at least one event arrived and the final one has type "done";
  // an empty reply, as when the request itself failed, is not ok.
  bool ok() const { return !events.empty() && last()["type"] == "done"; }
  // The first URL's port and path prefix ("/s/" + token).
  int port() const { return std::stoi(url().substr(url().rfind(':') + 1)); }
  std::string prefix() const {
    std::string u = url();
    size_t s = u.find("/s/");
    // Cuts from "/s/" up to but excluding the final character, the trailing slash, so the same
    // example URL gives "/s/AbCdEfGh".
    return u.substr(s, u.size() - s - 1);
  }
  // The accessors all read the last event, so callers check ok() or non-emptiness before using
  // them.
  std::string url() const { return last()["urls"][0]["url"].get<std::string>(); }
};

// Posts the body to the main server's start endpoint and splits the streamed reply at each
// newline, parsing each line as one event; text after the final newline is ignored.
Started start(const TestApp& app, const std::string& body) {
  auto res = app.postJSON("/api/mobile/start", body);
  Started s;
  // With no HTTP result the events stay empty, which makes ok() false.
  if (!res) return s;
  s.body = res->body;
  size_t from = 0;
  for (size_t nl; (nl = res->body.find('\n', from)) != std::string::npos; from = nl + 1)
    s.events.push_back(Json::parse(res->body.substr(from, nl - from)));
  return s;
}

// Builds the request by hand so any method string, DELETE and OPTIONS included, reaches the share
// server; a new client is made for each call.
httplib::Result fetch(int port, const std::string& method, const std::string& path) {
  httplib::Client c("127.0.0.1", port);
  httplib::Request req;
  req.method = method;
  req.path = path;
  return c.send(req);
}

bool refused(int port) {
  auto r = fetch(port, "GET", "/");
  // Only a connection error counts as refused; any HTTP answer, even a 404, means something is
  // listening on the port.
  return !r && r.error() == httplib::Error::Connection;
}

// A port that was free a moment ago.
int freePort() {
  // The zero-filled address asks for any interface and port 0, so the kernel picks an unused port,
  // which getsockname reads back before the socket is closed.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  // sin_port is in network byte order, hence ntohs.
  return ntohs(addr.sin_port);
}

// Changes only the share port in the saved config and keeps every other setting as loaded; later
// starts in the tests pick it up.
void setSharePort(TestApp& app, int64_t port) {
  AppConfig config = app.settings.LoadConfig();
  config.SendToMobile.Port = port;
  ASSERT_TRUE(app.settings.SaveConfig(config).ok());
}

// Builds the {"paths": [...]} body that the start endpoint takes.
std::string pathsBody(const std::vector<std::string>& paths) { return Json{{"paths", paths}}.dump(); }

// Members are destroyed in reverse order, so lan's destructor stops any share before app is torn
// down.
class MobileShare : public ::testing::Test {
 protected:
  TestApp app;
  FakeLan lan;
};

}  // namespace

// Runs one two-file share end to end: stream events, chooser page, views, downloads, rejected
// routes and stop.
TEST_F(MobileShare, ServesChooserViewsAndDownloadsUnderTheToken) {
  std::string a = app.dir.write("ads/a.html", "<p>first</p>");
  // The second name has a space and a plus and its content has non-ASCII bytes, to check naming
  // and byte-exact serving.
  std::string b = app.dir.write("ads/my ad+final.html", "<p>second \xC3\xA9</p>");
  auto s = start(app, pathsBody({a, b}));
  ASSERT_TRUE(s.ok()) << s.body;
  // Two loading lines, the server line and the done event: four in all.
  ASSERT_EQ(s.events.size(), 4u);
  EXPECT_EQ(s.events[0], streamEvent("status", "Loading 1/2 a.html"));
  EXPECT_EQ(s.events[1], streamEvent("status", "Loading 2/2 my ad+final.html"));
  EXPECT_EQ(s.events[2], streamEvent("status", "Starting server..."));
  const int port = s.port();
  const std::string P = s.prefix();
  // "/s/" plus an eight-character token.
  ASSERT_EQ(P.size(), 11u);
  // The done line is compared as raw text, so its keys must be in alphabetical order, and with
  // several files filename reads "2 files".
  EXPECT_EQ(s.body.substr(s.body.rfind("{\"filename\"")),
            "{\"filename\":\"2 files\",\"type\":\"done\",\"urls\":[{\"ip\":\"127.0.0.1\",\"iface\":\"lo\",\"url\":"
            "\"http://127.0.0.1:" +
                std::to_string(port) + P + "/\"}]}\n");

  // The chooser answers both with and without the trailing slash.
  for (const std::string& root : {P, P + "/"}) {
    auto r = fetch(port, "GET", root);
    ASSERT_TRUE(r) << root;
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_EQ(r->get_header_value("Cache-Control"), "no-store");
    // The links are relative, so they resolve under the token prefix when the page is opened at P
    // + "/".
    for (const char* link : {"href=\"view/0\"", "href=\"file/0\"", "href=\"view/1\"", "href=\"file/1\""})
      EXPECT_NE(r->body.find(link), std::string::npos) << link;
    // The download attribute keeps the original name, while the header on /file/1 carries a
    // cleaned one.
    EXPECT_NE(r->body.find("download=\"my ad+final.html\""), std::string::npos);
  }

  // "/view" without an index means index 0, "01" is read as 1, and a trailing slash is accepted.
  struct Page {
    std::string path, body;
  } views[] = {{"/view", "<p>first</p>"},
               {"/view/0", "<p>first</p>"},
               {"/view/1", "<p>second \xC3\xA9</p>"},
               {"/view/01", "<p>second \xC3\xA9</p>"},
               {"/view/1/", "<p>second \xC3\xA9</p>"}};
  for (const auto& v : views) {
    auto r = fetch(port, "GET", P + v.path);
    ASSERT_TRUE(r) << v.path;
    EXPECT_EQ(r->status, 200) << v.path;
    EXPECT_EQ(r->body, v.body) << v.path;
    EXPECT_EQ(r->get_header_value("Content-Type"), "text/html; charset=utf-8") << v.path;
    EXPECT_EQ(r->get_header_value("Cache-Control"), "no-store") << v.path;
  }

  // "/file" without an index also serves the first file.
  auto first = fetch(port, "GET", P + "/file");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->get_header_value("Content-Disposition"), "attachment; filename=\"a.html\"");
  auto dl = fetch(port, "GET", P + "/file/1");
  ASSERT_TRUE(dl);
  EXPECT_EQ(dl->status, 200);
  EXPECT_EQ(dl->body, "<p>second \xC3\xA9</p>");
  EXPECT_EQ(dl->get_header_value("Content-Type"), "application/octet-stream");
  // Space and plus become underscores in the header filename: "my ad+final.html" turns into
  // "my_ad_final.html".
  EXPECT_EQ(dl->get_header_value("Content-Disposition"), "attachment; filename=\"my_ad_final.html\"");
  // Content-Length must equal the bytes actually sent, non-ASCII bytes included.
  EXPECT_EQ(dl->get_header_value("Content-Length"), std::to_string(dl->body.size()));
  EXPECT_EQ(dl->get_header_value("Cache-Control"), "no-store");

  // A wrong token the same length as a real one, so only the token's value, not its shape, decides
  // the 404.
  const std::string wrong = "/s/AAAAAAAA";
  // Out-of-range or non-numeric indexes, empty or doubled segments, unknown routes, paths outside
  // the token, every method but GET, and the wrong token all get the same 404.
  struct Miss {
    std::string method, path;
  } misses[] = {{"GET", P + "/file/2"}, {"GET", P + "/view/x"},     {"GET", P + "/view//1"},
                {"GET", P + "/view/"},  {"GET", P + "/other"},      {"GET", "/"},
                {"GET", "/mobile"},     {"POST", P + "/"},          {"DELETE", P + "/file/0"},
                {"HEAD", P + "/"},      {"OPTIONS", P + "/view/0"}, {"GET", wrong},
                {"GET", wrong + "/"},   {"GET", wrong + "/view/0"}, {"GET", wrong + "/file/1"}};
  for (const auto& m : misses) {
    auto r = fetch(port, m.method, m.path);
    ASSERT_TRUE(r) << m.method << " " << m.path;
    EXPECT_EQ(r->status, 404) << m.method << " " << m.path;
    // A HEAD answer carries no body, so only its status is checked.
    if (m.method != "HEAD") {
      EXPECT_EQ(r->body, "404 page not found\n") << m.method << " " << m.path;
    }
  }

  // Stop answers {"ok":true}, and the share's port then refuses connections.
  auto stop = app.postJSON("/api/mobile/stop", "");
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->body, "{\"ok\":true}\n");
  EXPECT_TRUE(refused(port));
}

// A single "path" key is accepted as well as "paths"; with one file the done event names that file
// instead of a count.
TEST_F(MobileShare, OnePathSharesThatFile) {
  std::string a = app.dir.write("a.html", "x");
  auto s = start(app, Json{{"path", a}}.dump());
  ASSERT_TRUE(s.ok()) << s.body;
  EXPECT_EQ(s.last()["filename"], "a.html");
  auto r = fetch(s.port(), "GET", s.prefix() + "/view/0");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->body, "x");
}

TEST_F(MobileShare, FailuresStartNothing) {
  std::string a = app.dir.write("a.html", "a");
  app.dir.write("folder.html/inner.html", "i");
  const std::string folder = (app.dir.path() / "folder.html").string();
  const std::string missing = (app.dir.path() / "missing.html").string();
  // Each case lists the status events expected before the error and a prefix the message must
  // start with; an empty prefix accepts any non-empty message.
  struct Case {
    std::string body;
    std::vector<Json> events;
    std::string errorPrefix;
  } cases[] = {
      {"[1]", {}, "json: cannot unmarshal"},
      {"{\"paths\": \"a\"}", {}, ""},
      {"{bad", {}, ""},
      {"{}", {}, "File missing."},
      {"{\"paths\": []}", {}, "File missing."},
      {pathsBody({a, missing}), {streamEvent("status", "Loading 1/2 a.html")}, "File missing."},
      {pathsBody({a, ""}), {streamEvent("status", "Loading 1/2 a.html")}, "File missing."},
      {pathsBody({folder}), {streamEvent("status", "Loading 1/1 folder.html")}, "Read failed: read " + folder},
  };
  for (const auto& c : cases) {
    // A running share is ended by every start, failed or not.
    auto running = start(app, pathsBody({a}));
    ASSERT_TRUE(running.ok()) << running.body;
    // The failing start is made while a share from the line above is still running.
    auto s = start(app, c.body);
    ASSERT_FALSE(s.events.empty()) << c.body;
    EXPECT_EQ(s.last()["type"], "error") << c.body;
    // An error event has exactly two keys, type and message.
    EXPECT_EQ(s.last().size(), 2u) << c.body;
    // Every event before the error must match the case, so a failure on the second path still
    // reports loading the first.
    EXPECT_EQ(std::vector<Json>(s.events.begin(), s.events.end() - 1), c.events) << c.body;
    const std::string message = s.last()["message"];
    EXPECT_FALSE(message.empty()) << c.body;
    EXPECT_TRUE(message.starts_with(c.errorPrefix)) << c.body << " -> " << message;
    // "File missing." is the whole message, not just its start.
    if (c.errorPrefix == "File missing.") {
      EXPECT_EQ(message, "File missing.");
    }
    // The share started just before is gone even though this start failed.
    EXPECT_TRUE(refused(running.port())) << c.body;
  }
}

TEST_F(MobileShare, BindFailures) {
  std::string a = app.dir.write("a.html", "a");
  // A listener on 127.0.0.1 takes the port from 0.0.0.0 too.
  int holder = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 in the zeroed address lets the kernel pick the holder's port, and listen keeps it
  // occupied while the cases run.
  ASSERT_EQ(::bind(holder, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(::listen(holder, 1), 0);
  socklen_t len = sizeof addr;
  ::getsockname(holder, reinterpret_cast<sockaddr*>(&addr), &len);
  const int busy = ntohs(addr.sin_port);

  // A busy port fails at bind, while 70000 and -1 lie outside the 0 to 65535 port range and are
  // reported as invalid.
  struct Case {
    int64_t port;
    std::string message;
  } cases[] = {
      {busy, "Failed to bind: listen tcp 0.0.0.0:" + std::to_string(busy) + ": Address already in use"},
      {70000, "Failed to bind: listen tcp: address 70000: invalid port"},
      {-1, "Failed to bind: listen tcp: address -1: invalid port"},
  };
  for (const auto& c : cases) {
    setSharePort(app, c.port);
    auto s = start(app, pathsBody({a}));
    ASSERT_FALSE(s.events.empty());
    // The server status is second to last, so bind errors come only after loading finished.
    EXPECT_EQ(s.events[s.events.size() - 2], streamEvent("status", "Starting server..."));
    EXPECT_EQ(s.last(), streamEvent("error", c.message));
  }
  ::close(holder);

  // A free fixed port is used as it is.
  const int fixed = freePort();
  setSharePort(app, fixed);
  auto s = start(app, pathsBody({a}));
  ASSERT_TRUE(s.ok()) << s.body;
  EXPECT_EQ(s.port(), fixed);
}

TEST_F(MobileShare, NoLanAddressLeavesNothingListening) {
  std::string a = app.dir.write("a.html", "a");
  // The fixed port makes the later start reuse it, so a port still held by the failed start would
  // make that start fail.
  const int port = freePort();
  setSharePort(app, port);
  // With an empty address list the start must report the network error instead of serving.
  lan.set({});
  auto s = start(app, pathsBody({a}));
  EXPECT_EQ(s.last(), streamEvent("error", "No non-loopback IPv4 interface found. Are you on a network?"));
  EXPECT_TRUE(refused(port));
  // The port is free again.
  lan.set({{"127.0.0.1", "lo"}});
  EXPECT_TRUE(start(app, pathsBody({a})).ok());
}

// One URL per address entry in list order; a repeated IP on another interface still gets its own
// entry.
TEST_F(MobileShare, UrlPerAddressInOrder) {
  std::string a = app.dir.write("a.html", "a");
  lan.set({{"127.0.0.1", "eth0"}, {"127.0.0.2", "eth0"}, {"127.0.0.1", "wlan0"}});
  auto s = start(app, pathsBody({a}));
  ASSERT_TRUE(s.ok()) << s.body;
  const auto& urls = s.last()["urls"];
  ASSERT_EQ(urls.size(), 3u);
  // Every URL ends with the same port and token path; only the host differs.
  const std::string tail = ":" + std::to_string(s.port()) + s.prefix() + "/";
  EXPECT_EQ(urls[0], (Json{{"ip", "127.0.0.1"}, {"iface", "eth0"}, {"url", "http://127.0.0.1" + tail}}));
  EXPECT_EQ(urls[1], (Json{{"ip", "127.0.0.2"}, {"iface", "eth0"}, {"url", "http://127.0.0.2" + tail}}));
  EXPECT_EQ(urls[2], (Json{{"ip", "127.0.0.1"}, {"iface", "wlan0"}, {"url", "http://127.0.0.1" + tail}}));
}

TEST_F(MobileShare, NewStartEndsThePreviousShare) {
  std::string a = app.dir.write("a.html", "a");
  auto first = start(app, pathsBody({a}));
  auto second = start(app, pathsBody({a}));
  ASSERT_TRUE(first.ok() && second.ok());
  // Each start creates a new token.
  EXPECT_NE(first.prefix(), second.prefix());
  // The first share's port is closed once the second starts.
  EXPECT_TRUE(refused(first.port()));
  EXPECT_EQ(fetch(second.port(), "GET", second.prefix() + "/")->status, 200);

  // On the same fixed port the old token no longer answers.
  setSharePort(app, freePort());
  auto third = start(app, pathsBody({a}));
  auto fourth = start(app, pathsBody({a}));
  ASSERT_TRUE(third.ok() && fourth.ok()) << third.body << fourth.body;
  EXPECT_EQ(fetch(fourth.port(), "GET", third.prefix() + "/")->status, 404);
  EXPECT_EQ(fetch(fourth.port(), "GET", fourth.prefix() + "/")->status, 200);
}

TEST_F(MobileShare, OverlappingStartsLeaveNothingBehindStop) {
  // A 1 MiB file, loaded three times per start, keeps each start busy long enough for the four to
  // overlap.
  std::string a = app.dir.write("a.html", std::string(1 << 20, 'a'));
  std::vector<std::future<Started>> starts;
  for (int i = 0; i < 4; ++i)
    starts.push_back(std::async(std::launch::async, [&] { return start(app, pathsBody({a, a, a})); }));
  std::vector<int> ports;
  for (auto& f : starts) {
    auto s = f.get();
    ASSERT_TRUE(s.ok()) << s.body;
    ports.push_back(s.port());
  }
  int answering = 0;
  for (int port : ports) answering += refused(port) ? 0 : 1;
  // All four report done, but only one share is still reachable afterwards.
  EXPECT_EQ(answering, 1);
  ASSERT_TRUE(app.postJSON("/api/mobile/stop", ""));
  // Stop then closes that last one too.
  for (int port : ports) EXPECT_TRUE(refused(port));
}

TEST_F(MobileShare, PhoneLeavingMidDownloadHarmsNothing) {
  // 16 MiB is far more than the single 4096-byte read below, so each download is cut off
  // mid-transfer.
  std::string big = app.dir.write("big.html", std::string(16 << 20, 'x'));
  auto s = start(app, pathsBody({big}));
  ASSERT_TRUE(s.ok()) << s.body;
  for (int i = 0; i < 3; ++i) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(s.port()));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Raw sockets let the test choose exactly when the connection drops.
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    std::string request = "GET " + s.prefix() + "/file/0 HTTP/1.1\r\nHost: phone\r\n\r\n";
    ASSERT_EQ(::send(fd, request.data(), request.size(), 0), static_cast<ssize_t>(request.size()));
    char buf[4096];
    // Waits until the server has started sending before cutting the connection.
    ASSERT_GT(::recv(fd, buf, sizeof buf, 0), 0);
    linger cut{1, 0};  // reset, as a phone leaving the network would
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &cut, sizeof cut);
    ::close(fd);
  }
  // After three reset connections the share still serves the whole file, and the main server still
  // answers.
  auto r = fetch(s.port(), "GET", s.prefix() + "/file/0");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->body.size(), 16u << 20);
  EXPECT_EQ(app.client().Get("/mobile")->status, 200);
}

// Picker dialogs must open with no initial folder and must not write LastPickDir, which is seeded
// so that any change would show.
TEST_F(MobileShare, PickersLeaveLastPickDirAlone) {
  AppConfig config = app.settings.LoadConfig();
  config.LastPickDir = "/remembered";
  ASSERT_TRUE(app.settings.SaveConfig(config).ok());
  std::string a = app.dir.write("site/a.html", "a");
  app.dir.write("site/sub/b.htm", "b");
  app.dir.write("site/notes.txt", "n");

  // Dialog paths come back as name and path without an existence check, as the nonexistent
  // "/x/y.htm" shows.
  app.dialogs.answerFiles({a, "/x/y.htm"});
  EXPECT_EQ(app.postJSON("/api/mobile/pick", "")->body,
            "{\"files\":[{\"name\":\"a.html\",\"path\":\"" + a + "\"},{\"name\":\"y.htm\",\"path\":\"/x/y.htm\"}]}\n");
  // A second call with nothing newly answered returns an empty list.
  EXPECT_EQ(app.postJSON("/api/mobile/pick", "")->body, "{\"files\":[]}\n");

  // The folder picker walks the folder recursively and keeps only .html and .htm files, so
  // notes.txt is left out.
  app.dialogs.answer((app.dir.path() / "site").string());
  auto folder = Json::parse(app.postJSON("/api/mobile/pickFolder", "")->body);
  ASSERT_EQ(folder["files"].size(), 2u);
  EXPECT_EQ(folder["files"][0]["path"], a);
  EXPECT_EQ(folder["files"][1]["name"], "b.htm");
  EXPECT_EQ(app.postJSON("/api/mobile/pickFolder", "")->body, "{\"files\":[]}\n");

  auto calls = app.dialogs.calls();
  // Two file dialogs followed by two folder dialogs, in call order.
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].title, "Select HTML");
  EXPECT_TRUE(calls[0].multiple);
  ASSERT_EQ(calls[0].filters.size(), 1u);
  EXPECT_EQ(calls[0].filters[0].FilterName, "HTML");
  EXPECT_EQ(calls[0].filters[0].Extensions, (std::vector<std::string>{"html", "htm"}));
  EXPECT_EQ(calls[2].kind, "folder");
  EXPECT_EQ(calls[2].title, "Select folder");
  for (const auto& call : calls) EXPECT_EQ(call.initialDir, "");
  EXPECT_EQ(app.settings.LoadConfig().LastPickDir, "/remembered");
}

// The QR library's script tag must come before the inline call to qrcode(0, "M"), which is checked
// by comparing the positions of the two strings.
TEST_F(MobileShare, PageAndQrScript) {
  auto page = app.client().Get("/mobile");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
  EXPECT_NE(page->body.find("<title>Send To Mobile \u2014 Mirovo Duruvud</title>"), std::string::npos);
  EXPECT_NE(page->body.find("nav-link active\" data-path=\"/mobile\""), std::string::npos);
  size_t library = page->body.find("<script src=\"/assets/qrcode.min.js\"></script>");
  ASSERT_NE(library, std::string::npos);
  EXPECT_GT(page->body.find("qrcode(0, \"M\")"), library);

  // Two fetches of the script must return identical bytes that match embeddedFile's copy.
  auto one = app.client().Get("/assets/qrcode.min.js");
  auto two = app.client().Get("/assets/qrcode.min.js");
  ASSERT_TRUE(one && two);
  EXPECT_EQ(one->get_header_value("Content-Type"), "application/javascript; charset=utf-8");
  EXPECT_EQ(one->body, embeddedFile("assets/qrcode.min.js"));
  EXPECT_EQ(one->body, two->body);
  EXPECT_NE(one->body.find("createSvgTag"), std::string::npos);
}
