// Names, quoting and encodings of the VELK and AppLovin uploads.
#include <gtest/gtest.h>

#include <set>

#include "shell/http_client.h"
#include "shell/multipart.h"
#include "shell/text.h"
#include "tools/applovin/preview_links.h"
#include "tools/applovin/preview_service.h"
#include "tools/velk/upload_names.h"

TEST(GoQuote, EscapesLikeGo) {
  struct {
    std::string in, out;
  } cases[] = {
      {"ad.html", R"("ad.html")"},
      {"say \"hi\".html", R"("say \"hi\".html")"},
      {"a\\b", R"("a\\b")"},
      {"\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80", "\"\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80\""},  // printable stays UTF-8
      {"\a\b\f\n\r\t\v", R"("\a\b\f\n\r\t\v")"},
      {std::string("\x00\x01\x1f\x7f", 4), R"("\x00\x01\x1f\x7f")"},
      {"\xFF"
       "a\xC3",
       R"("\xffa\xc3")"},                                               // invalid and cut-off UTF-8
      {"\xC0\xAF\xED\xA0\x80", R"("\xc0\xaf\xed\xa0\x80")"},            // overlong, surrogate
      {"\xC2\xA0\xE2\x80\x8B\xEE\x80\x80", R"("\u00a0\u200b\ue000")"},  // no-break space, format, private use
      {"\xF3\xB0\x80\x80", R"("\U000f0000")"},
  };
  for (const auto& c : cases) EXPECT_EQ(goQuote(c.in), c.out) << c.in;
}

TEST(Multipart, FramesPartsInOrder) {
  MultipartWriter form("BOUND");
  createFormFileWithType(form, "fileUpload_1", "a\"b.html", "text/html");
  form.write("<p>x</p>");
  form.writeField("iterationNameUpload_1", "01_full");
  form.close();
  // Each part is --boundary, headers, a blank line, its content and CRLF; close adds --BOUND--. A
  // quote in the filename is escaped with a backslash.
  EXPECT_EQ(form.body(),
            "--BOUND\r\n"
            "Content-Disposition: form-data; name=\"fileUpload_1\"; filename=\"a\\\"b.html\"\r\n"
            "Content-Type: text/html\r\n\r\n"
            "<p>x</p>\r\n"
            "--BOUND\r\n"
            "Content-Disposition: form-data; name=\"iterationNameUpload_1\"\r\n\r\n"
            "01_full\r\n"
            "--BOUND--\r\n");
  EXPECT_EQ(form.formDataContentType(), "multipart/form-data; boundary=BOUND");

  MultipartWriter a, b;
  // Without an argument the boundary is 60 random characters, so two writers differ.
  EXPECT_EQ(a.boundary().size(), 60u);
  EXPECT_NE(a.boundary(), b.boundary());
}

TEST(VelkNames, TimestampAndUploadName) {
  std::tm t{};
  // tm_year counts from 1900 and tm_mon from zero. The output packs year, month, day, hour, minute
  // and second, zero-padded.
  t.tm_year = 125, t.tm_mon = 2, t.tm_mday = 7, t.tm_hour = 9, t.tm_min = 5, t.tm_sec = 1;
  EXPECT_EQ(velkTimestamp(t), "20250307090501");

  struct {
    std::string name, out;
  } cases[] = {
      {"ad.html", "ad_T.html"},
      {"ad.final.HTML", "ad.final_T.HTML"},
      {"readme", "readme_T"},
      {".html", "_T.html"},
      {"dir.v2/readme", "dir.v2/readme_T"},
      {"dir.v2\\readme", "dir.v2\\readme_T"},
      {"", "_T"},
  };
  for (const auto& c : cases) EXPECT_EQ(appendTimestamp(c.name, "T"), c.out) << c.name;
}

TEST(VelkNames, EncodeURICompatible) {
  struct {
    std::string in, out;
  } cases[] = {
      {"01_full", "01_full"},
      {"a,b", "a,b"},
      {"50%", "50%25"},
      {"\xC3\xA9", "%C3%A9"},
      {"5s/\xC3\xA9", "5s/%C3%A9"},
      {"!#$&'()*+,-./:;=?@_~", "!#$&'()*+,-./:;=?@_~"},
      {" \"<>[\\]^`{|}", "%20%22%3C%3E%5B%5C%5D%5E%60%7B%7C%7D"},
      {std::string("\t\x00\x7f", 3), "%09%00%7F"},
  };
  for (const auto& c : cases) EXPECT_EQ(encodeURICompatible(c.in), c.out) << c.in;
}

TEST(Text, TruncateCutsBytesAndPluralS) {
  // Cuts by bytes, even inside the two-byte é; a limit at or past the length changes nothing.
  // pluralS is empty only for 1.
  EXPECT_EQ(truncate(std::string("h\xC3\xA9llo"), 2), "h\xC3");
  EXPECT_EQ(truncate(std::string("abc"), 3), "abc");
  EXPECT_EQ(truncate(std::string("abc"), 800), "abc");
  EXPECT_STREQ(pluralS(1), "");
  EXPECT_STREQ(pluralS(0), "s");
  EXPECT_STREQ(pluralS(2), "s");
}

TEST(ApplovinLinks, FileResultEncodesTheCodeOnlyInTheQrUrl) {
  // Space becomes +, while + and / are escaped; -_.~ stay.
  EXPECT_EQ(urlQueryEscape("a b+c/\xC3\xA9-_.~"), "a+b%2Bc%2F%C3%A9-_.~");
  Json ev = applovinFileResult("https://o", "https://q/v1/create-qr-code/", "x.html", "a b+c");
  EXPECT_EQ(encodeJSON(ev).value(),
            R"({"hash":"a b+c","name":"x.html","pageUrl":"https://o/playablePreview?preview=a b+c\u0026qr=1",)"
            R"("previewUrl":"https://o/getPreviewHTML?preview=a b+c","qrImg":)"
            R"("https://q/v1/create-qr-code/?size=250x250\u0026data=a+b%2Bc","type":"fileResult"})");
}

TEST(ApplovinLinks, QrBaseName) {
  struct {
    std::string name, base;
  } cases[] = {
      {"Ad Final.html", "Ad Final"}, {"a/b:c.HTM", "a_b_c"},   {"x.html.html", "x.html"}, {".html", "qr"}, {"", "qr"},
      {"*?\"<>|\\.htm", "_______"},  {"ad.htmlx", "ad.htmlx"},
  };
  for (const auto& c : cases) EXPECT_EQ(qrBaseName(c.name), c.base) << c.name;
}

TEST(ApplovinLinks, FreeQrPathCountsUp) {
  std::set<std::string> taken;
  auto isTaken = [&](const std::string& p) { return taken.count(p) > 0; };
  // name.png comes first, then " (n).png" counting up from 1 until isTaken says no.
  EXPECT_EQ(freeQrPath("/out", "x", isTaken), "/out/x.png");
  taken = {"/out/x.png", "/out/x (1).png"};
  EXPECT_EQ(freeQrPath("/out", "x", isTaken), "/out/x (2).png");
}

TEST(ApplovinUserAgents, FirstRowWithoutRandomize) {
  // Without randomizing, the first row is always returned; 400 random draws are expected to reach
  // seven distinct rows.
  EXPECT_EQ(pickApplovinUserAgent(false), applovinUserAgents[0]);
  std::set<std::string> seen;
  for (int i = 0; i < 400; i++) seen.insert(pickApplovinUserAgent(true));
  EXPECT_EQ(seen.size(), 7u);
}
