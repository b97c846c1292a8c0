/*
 * Tests the parts of a local share server that lets a phone view or download HTML files. These are
 * filename cleaning, request routing under a random share path, picking LAN IPv4 addresses, token
 * generation, and the chooser page with its summary. Most tests are table-driven over pure
 * functions. The last one runs the real interface enumeration inside an empty network namespace.
 */
#include <gtest/gtest.h>
#include <re2/re2.h>
#include <sched.h>

#include <optional>
#include <set>
#include <thread>

#include "tools/mobile/share_content.h"
#include "tools/mobile/share_server.h"

// Every character outside letters, digits, dot, underscore and hyphen becomes one underscore,
// counted per UTF-8 character rather than per byte. Bytes that form no valid sequence each count
// as one character.
TEST(MobileShare, SafeFilename) {
  struct Case {
    std::string name, want;
  } cases[] = {
      {"my ad+final.html", "my_ad_final.html"},
      {"Ad_v2-final.HTML", "Ad_v2-final.HTML"},
      {"a/b\\c:d\"e.html", "a_b_c_d_e.html"},
      {"caf\xC3\xA9.html", "caf_.html"},              // two bytes, one character
      {"\xF0\x9F\x8E\xAE game.html", "__game.html"},  // four bytes, one character
      {"bad\xFF\xFE.html", "bad__.html"},             // invalid bytes count one each
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(safeFilename(c.name), c.want) << c.name;
}

// Routing for a share at prefix P holding 2 files. The bare prefix, with or without one slash,
// gives the chooser, and view or file without an index means index 0. An index must be decimal
// digits with an optional leading plus, below the file count, and followed only by slashes.
TEST(MobileShare, ResolveShareTarget) {
  const std::string P = "/s/AbCd-_12";
  struct Case {
    std::string method, path;
    shareTarget::Kind kind;
    size_t index;
  } cases[] = {
      {"GET", P, shareTarget::Chooser, 0},
      {"GET", P + "/", shareTarget::Chooser, 0},
      {"GET", P + "/view", shareTarget::View, 0},
      {"GET", P + "/view/0", shareTarget::View, 0},
      {"GET", P + "/file", shareTarget::Download, 0},
      {"GET", P + "/file/0", shareTarget::Download, 0},
      {"GET", P + "/view/1", shareTarget::View, 1},
      {"GET", P + "/view/01", shareTarget::View, 1},
      {"GET", P + "/view/1/", shareTarget::View, 1},
      {"GET", P + "/view/+1", shareTarget::View, 1},
      {"GET", P + "/file/1", shareTarget::Download, 1},
      {"GET", P + "/file/1//", shareTarget::Download, 1},
      {"GET", P + "/view//1", shareTarget::NotFound, 0},
      {"GET", P + "/view/x", shareTarget::NotFound, 0},
      {"GET", P + "/view/", shareTarget::NotFound, 0},
      {"GET", P + "/view/2", shareTarget::NotFound, 0},
      {"GET", P + "/view/-1", shareTarget::NotFound, 0},
      {"GET", P + "/view/1x", shareTarget::NotFound, 0},
      {"GET", P + "/view/ 1", shareTarget::NotFound, 0},
      {"GET", P + "/view/99999999999999999999", shareTarget::NotFound, 0},
      {"GET", P + "/view/1/2", shareTarget::NotFound, 0},
      {"GET", P + "/files/1", shareTarget::NotFound, 0},
      {"GET", P + "//", shareTarget::NotFound, 0},
      {"GET", P + "x/", shareTarget::NotFound, 0},
      {"GET", "/s/other123/", shareTarget::NotFound, 0},
      {"GET", "/", shareTarget::NotFound, 0},
      {"POST", P + "/", shareTarget::NotFound, 0},
      {"HEAD", P + "/view/0", shareTarget::NotFound, 0},
      {"get", P + "/", shareTarget::NotFound, 0},
  };
  // Only GET, matched case-sensitively, is served; POST, HEAD and lower-case get all resolve to
  // NotFound.
  for (const auto& c : cases) {
    shareTarget t = resolveShareTarget(c.method, c.path, P, 2);
    EXPECT_EQ(t.kind, c.kind) << c.method << " " << c.path;
    // The index is compared only when the kind matched and names a file, since a NotFound result
    // carries no meaningful index.
    if (t.kind == c.kind && c.kind != shareTarget::NotFound) {
      EXPECT_EQ(t.index, c.index) << c.path;
    }
  }
}

TEST(MobileShare, FilterLanIPsKeepsUpNonLoopbackIPv4InOrder) {
  using A = std::array<uint8_t, 4>;
  // Each entry is a name, an up flag, a loopback flag and its addresses, where nullopt stands for
  // a non-IPv4 address.
  std::vector<netInterface> interfaces = {
      {"lo", true, true, {{A{127, 0, 0, 1}}, {std::nullopt}}},
      {"eth0", true, false, {{A{192, 168, 1, 20}}, {std::nullopt}, {A{10, 0, 0, 5}}, {A{10, 0, 0, 5}}}},
      {"wlan0", false, false, {{A{192, 168, 2, 3}}}},                 // down
      {"v6only", true, false, {{std::nullopt}}},                      // IPv6 only
      {"odd", true, false, {{A{127, 0, 0, 9}}, {A{172, 16, 0, 1}}}},  // loopback range on a LAN link
  };
  // Results keep interface and address order and keep duplicates. 127.x is dropped even on a
  // non-loopback link, and down or IPv6-only links give nothing.
  auto ips = filterLanIPs(interfaces);
  std::vector<std::pair<std::string, std::string>> got;
  for (const auto& ip : ips) got.emplace_back(ip.address, ip.iface);
  std::vector<std::pair<std::string, std::string>> want = {
      {"192.168.1.20", "eth0"}, {"10.0.0.5", "eth0"}, {"10.0.0.5", "eth0"}, {"172.16.0.1", "odd"}};
  EXPECT_EQ(got, want);
  // With only the loopback, down and IPv6-only interfaces there is no LAN address at all.
  EXPECT_TRUE(filterLanIPs({interfaces[0], interfaces[2], interfaces[3]}).empty());
}

TEST(MobileShare, ShareToken) {
  EXPECT_EQ(shareTokenText({0, 0, 0, 0, 0, 0}), "AAAAAAAA");
  // Six bytes map to eight characters of the URL-safe base64 alphabet, as the foobar case and the
  // case using - and _ show.
  EXPECT_EQ(shareTokenText({'f', 'o', 'o', 'b', 'a', 'r'}), "Zm9vYmFy");
  EXPECT_EQ(shareTokenText({0xfb, 0xff, 0xbf, 0xfb, 0xff, 0xbf}), "-_-_-_-_");
  // Tokens must be exactly eight URL-safe characters so they fit in the share path, and 20 draws
  // in a row must all differ.
  static const RE2 shape("[A-Za-z0-9_-]{8}");
  ASSERT_TRUE(shape.ok());
  std::set<std::string> seen;
  for (int i = 0; i < 20; ++i) {
    auto token = makeShareToken();
    ASSERT_TRUE(token.ok()) << token.error();
    EXPECT_TRUE(RE2::FullMatch(*token, shape)) << *token;
    seen.insert(*token);
  }
  EXPECT_EQ(seen.size(), 20u);
}

TEST(MobileShare, ChooserPageEscapesNamesAndLinksEachFile) {
  // Only the second field, the display name, matters for these pages; the first is left empty.
  std::vector<sharedFile> files = {{"", "a.html"}, {"", "<b>&\"x'.html"}};
  std::string page = chooserPage(files);
  EXPECT_TRUE(page.starts_with("<!DOCTYPE html>"));
  EXPECT_NE(page.find("<title>Send To Mobile</title>"), std::string::npos);
  EXPECT_NE(page.find("<h1>Mirovo Duruvud</h1>"), std::string::npos);
  // Each file gets one item with relative view/N and file/N links, which resolveShareTarget maps
  // back to index N under the share prefix.
  EXPECT_NE(page.find("<div class=\"item\"><div class=\"file\">a.html</div>"
                      "<a class=\"btn view\" href=\"view/0\">View in browser</a>"
                      "<a class=\"btn dl\" href=\"file/0\" download=\"a.html\">Download .html</a></div>"),
            std::string::npos);
  // All five of & < > " ' are escaped, the quotes as numeric references, both in the visible name
  // and in the download attribute.
  const std::string escaped = "&lt;b&gt;&amp;&#34;x&#39;.html";
  EXPECT_NE(page.find("<div class=\"file\">" + escaped + "</div>"), std::string::npos);
  EXPECT_NE(page.find("href=\"file/1\" download=\"" + escaped + "\""), std::string::npos);
  EXPECT_EQ(page.find("<b>"), std::string::npos);

  // A single file is named by itself; more files are given as a count.
  EXPECT_EQ(shareSummary({files[0]}), "a.html");
  EXPECT_EQ(shareSummary(files), "2 files");
}

// The real enumeration on a machine without a LAN: a thread in a fresh
// network namespace sees only its loopback interface.
TEST(MobileShare, GetLanIPsOnALoopbackOnlyMachine) {
  // An empty optional means the namespace could not be made, which keeps that case apart from an
  // empty address list.
  std::optional<std::vector<lanIP>> seen;
  // On Linux, unshare moves only the calling thread into the new namespace, so a throwaway thread
  // leaves the test process's own network view unchanged.
  std::thread([&] {
    if (::unshare(CLONE_NEWNET) == 0) seen = getLanIPs();
  }).join();
  // Creating a network namespace needs privileges the test host may lack, so the test skips rather
  // than fails.
  if (!seen) GTEST_SKIP() << "cannot create a network namespace here";
  EXPECT_TRUE(seen->empty());
}
