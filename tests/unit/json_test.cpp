/*
 * Checks JSON encoding (key order, HTML-safe escaping, repair of invalid UTF-8 and the indented
 * form) and the lenient request decoder with its error texts.
 */
#include "shell/json.h"

#include <gtest/gtest.h>

TEST(JsonEncoding, EscapesAndOrders) {
  struct Case {
    Json value;
    std::string want;
  } cases[] = {
      {jsonMap({{"type", "done"}, {"message", "m"}, {"results", Json::array()}}),
       R"({"message":"m","results":[],"type":"done"})"},
      {Json{{"z", 1}, {"a", 2}}, R"({"z":1,"a":2})"},  // records keep declared order
      {Json("<a href='x'>&</a>"), R"("\u003ca href='x'\u003e\u0026\u003c/a\u003e")"},
      {Json("line\xE2\x80\xA8para\xE2\x80\xA9"), R"("line\u2028para\u2029")"},
      {Json("bad \xFF byte"), "\"bad \xEF\xBF\xBD byte\""},
      {Json(nullptr), "null"},
  };
  for (const auto& c : cases) EXPECT_EQ(encodeJSON(c.value).value(), c.want) << c.want;
}

// Uses two-space indentation with the same escaping as the compact form.
TEST(JsonEncoding, IndentedSettingsForm) {
  EXPECT_EQ(encodeJSONIndented(Json{{"a", {{"b", "<&>"}}}, {"c", true}}).value(),
            "{\n  \"a\": {\n    \"b\": \"\\u003c\\u0026\\u003e\"\n  },\n  \"c\": true\n}");
}

// A field lookup takes an exact key first and then a case-insensitive one, so "N" finds "n". null
// gives an empty string, and keys never asked for are ignored.
TEST(JsonDecoding, LenientFields) {
  std::string text, other;
  bool flag = true;
  int64_t number = -1;
  std::vector<std::string> list;
  auto ok = decodeRequest(R"({"TEXT":"ci","text2":null,"Flag":true,"flag":false,"n":3,"files":["a","b"],"x":{}})",
                          [&](JsonFields& f) {
                            text = f.text("text");
                            other = f.text("text2");
                            flag = f.flag("flag");  // exact match wins over "Flag"
                            number = f.integer("N");
                            list = f.texts("files");
                          });
  ASSERT_TRUE(ok.ok()) << ok.error();
  EXPECT_EQ(text, "ci");
  EXPECT_EQ(other, "");
  EXPECT_FALSE(flag);
  EXPECT_EQ(number, 3);
  EXPECT_EQ(list, (std::vector<std::string>{"a", "b"}));
}

// rfind(prefix, 0) is 0 only when the error starts with the prefix. Empty, blank and truncated
// input share one message, a type mismatch names the field, a top-level array is rejected, and
// other syntax errors carry the parser's own text.
TEST(JsonDecoding, Failures) {
  struct Case {
    std::string body;
    std::string wantPrefix;
  } cases[] = {
      {"", "unexpected end of JSON input"},
      {"   ", "unexpected end of JSON input"},
      {"{\"enabled\":", "unexpected end of JSON input"},
      {"{\"enabled\":\"yes\"}", "json: cannot unmarshal string into field enabled of type bool"},
      {"[1]", "json: cannot unmarshal array"},
      {"nope", "[json.exception.parse_error"},
  };
  for (const auto& c : cases) {
    auto st = decodeRequest(c.body, [](JsonFields& f) { (void)f.flag("enabled"); });
    ASSERT_FALSE(st.ok()) << c.body;
    EXPECT_EQ(st.error().rfind(c.wantPrefix, 0), 0u) << c.body << " -> " << st.error();
  }
  // JSON null decodes as an empty object, as Go does.
  EXPECT_TRUE(decodeRequest("null", [](JsonFields& f) { (void)f.flag("enabled"); }).ok());
}
