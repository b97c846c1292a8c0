// The Playworks Converter over real HTTP: pickers, the conversion stream and
// the files it writes into a temp folder.
#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "shell/json.h"
#include "testing/test_app.h"
#include "tools/playworks/transform.h"

namespace {

namespace fs = std::filesystem;

// Resolves the fixture relative to this source file: two folders up, then
// fixtures/playworks/export.html.
const fs::path kExport = fs::path(__FILE__).parent_path().parent_path() / "fixtures" / "playworks" / "export.html";

// Reads the file as raw bytes with no newline translation, for byte-exact comparisons.
std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::vector<Json> convert(const TestApp& app, const Json& request) {
  // A Json string is sent as-is, so a case can post malformed text; any other Json is serialized.
  auto res = app.postJSON("/api/playworks/convert", request.is_string() ? request.get<std::string>() : request.dump());
  EXPECT_TRUE(res);
  if (!res) return {};
  // Errors also come back with status 200, as events inside the stream.
  EXPECT_EQ(res->status, 200);
  std::vector<Json> events;
  std::istringstream lines(res->body);
  // Each line of the body is one JSON event.
  for (std::string line; std::getline(lines, line);) events.push_back(Json::parse(line));
  return events;
}

// The single entry of a ZIP: name and content; its raw header fields are
// checked by the unit tests.
std::pair<std::string, std::string> onlyEntry(const std::string& path) {
  // Returns an empty pair when the archive cannot be opened or holds anything other than exactly
  // one entry.
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
  if (!archive) return {};
  std::pair<std::string, std::string> entry;
  if (zip_get_num_entries(archive, 0) == 1) {
    zip_stat_t st;
    zip_stat_index(archive, 0, 0, &st);
    entry.first = st.name;
    // st.size is the uncompressed size, so the buffer holds the whole decompressed content.
    entry.second.resize(st.size);
    zip_file_t* file = zip_fopen_index(archive, 0, 0);
    zip_fread(file, entry.second.data(), st.size);
    zip_fclose(file);
  }
  // zip_discard closes the read-only archive without writing anything.
  zip_discard(archive);
  return entry;
}

// An unchanged copy of the source is written first and is not counted among the numbered networks;
// each requested network then follows in the given order, repeats and unknown codes included.
TEST(PlayworksConvert, WritesUnityCopyAndEachNetworkInRequestOrder) {
  TestApp app;
  std::string source = readBytes(kExport);
  std::string sourcePath = app.dir.write("work/Hero_un.html", source);
  fs::path out = app.dir.path() / "out" / "deep";

  // An empty baseName makes the name come from the source, so "Hero_un.html" gives "Hero";
  // "out/deep" does not exist yet and is created along with its parents.
  auto events = convert(app, {{"sourcePath", sourcePath},
                              {"outputDir", out.string()},
                              {"baseName", ""},
                              {"networks", {"al", "mtg", "xx", "un", "al"}}});
  // The reading line, the copy line, five network lines and the done event make eight.
  ASSERT_EQ(events.size(), 8u);
  std::vector<std::string> statuses;
  for (size_t i = 0; i + 1 < events.size(); ++i) {
    EXPECT_EQ(events[i]["type"], "status");
    statuses.push_back(events[i]["message"]);
  }
  EXPECT_EQ(statuses, (std::vector<std::string>{"Reading source HTML...", "Converting Unity...", "Converting 1/5 al",
                                                "Converting 2/5 mtg", "Converting 3/5 xx", "Converting 4/5 un",
                                                "Converting 5/5 al"}));

  std::string al = (out / "Applovin" / "Hero_al.html").string();
  std::string mtg = (out / "Mintegral" / "Hero_mtg.zip").string();
  std::string unity = (out / "Unity" / "Hero_un.html").string();
  // "un" in the list fails as unsupported because the copy is made separately, and the repeated
  // "al" writes the same file again.
  Json expected = Json::array({
      Json{{"network", "un"}, {"file", unity}, {"ok", true}},
      Json{{"network", "al"}, {"file", al}, {"ok", true}},
      Json{{"network", "mtg"}, {"file", mtg}, {"ok", true}},
      Json{{"network", "xx"}, {"file", ""}, {"ok", false}, {"error", "unsupported Playworks target network: xx"}},
      Json{{"network", "un"}, {"file", ""}, {"ok", false}, {"error", "unsupported Playworks target network: un"}},
      Json{{"network", "al"}, {"file", al}, {"ok", true}},
  });
  EXPECT_EQ(events.back(), Json({{"results", expected}, {"type", "done"}}));

  // The copy is compared with the whole source file, so nothing may be trimmed or re-encoded.
  EXPECT_EQ(readBytes(unity), source) << "the Unity copy keeps the source bytes, text after </html> too";
  EXPECT_EQ(readBytes(al), transformPlayworksHTML(source, "al"));
  EXPECT_EQ(onlyEntry(mtg), std::make_pair(std::string("index.html"), transformPlayworksHTML(source, "mtg")));
  std::vector<std::string> folders;
  for (const auto& entry : fs::directory_iterator(out)) folders.push_back(entry.path().filename().string());
  std::sort(folders.begin(), folders.end());
  // Failed networks leave no folder behind.
  EXPECT_EQ(folders, (std::vector<std::string>{"Applovin", "Mintegral", "Unity"}));
  // Created folders get mode 0755.
  EXPECT_EQ(fs::status(out / "Applovin").permissions() & fs::perms::all,
            fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                fs::perms::others_exec);
}

// Request keys are matched regardless of case, and with no networks list only the copy is written.
TEST(PlayworksConvert, UserBaseNameAndEmptyNetworkList) {
  TestApp app;
  std::string sourcePath = app.dir.write("Hero_un.html", "<html></html>");
  std::string out = (app.dir.path() / "out").string();
  // " My:Game?.html " is trimmed, loses ".html" and has ':' and '?' turned into '_', giving
  // "My_Game_", and the "_un" suffix then makes "My_Game__un.html".
  auto events = convert(app, {{"SourcePath", sourcePath}, {"outputdir", out}, {"baseName", " My:Game?.html "}});
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back()["results"],
            Json::array({Json{{"network", "un"}, {"file", out + "/Unity/My_Game__un.html"}, {"ok", true}}}));
}

TEST(PlayworksConvert, FailuresAreReportedNotLost) {
  TestApp app;
  std::string sourcePath = app.dir.write("src/Hero.html", "<html><head></head></html>");
  std::string blocker = app.dir.write("blocker", "a file where a folder should be");
  struct Case {
    std::string name;
    Json request;
    std::string message;
  };
  // Each case fails before any network is converted, giving one error event with an empty results
  // array; only the folder source first reports reading.
  const Case cases[] = {
      {"not JSON", Json("{nope"), ""},
      {"wrong type", Json{{"networks", "al"}}, ""},
      {"no source", Json{{"outputDir", "/tmp"}}, "Source file not found."},
      {"missing source", Json{{"sourcePath", sourcePath + ".gone"}, {"outputDir", "/tmp"}}, "Source file not found."},
      {"output below a file", Json{{"sourcePath", sourcePath}, {"outputDir", blocker + "/out"}},
       "Could not create output folder."},
      {"source is a folder", Json{{"sourcePath", app.dir.path() / "src"}, {"outputDir", app.dir.path() / "o1"}},
       "Could not read source: read " + (app.dir.path() / "src").string() + ": is a directory"},
  };
  for (const auto& c : cases) {
    auto events = convert(app, c.request);
    ASSERT_EQ(events.size(), c.name == "source is a folder" ? 2u : 1u) << c.name;
    const Json& last = events.back();
    EXPECT_EQ(last["type"], "error") << c.name;
    EXPECT_EQ(last["results"], Json::array()) << c.name;
    // Parse and type failures need only some message.
    if (c.message.empty()) {
      EXPECT_FALSE(last["message"].get<std::string>().empty()) << c.name;
    } else {
      EXPECT_EQ(last["message"], c.message) << c.name;
    }
  }

  // One network's folder cannot be made: that result fails, the others are written.
  fs::path out = app.dir.path() / "o2";
  fs::create_directories(out);
  // A regular file with a network folder's name makes that folder's mkdir fail.
  std::ofstream(out / "Applovin") << "not a folder";
  auto events = convert(app, {{"sourcePath", sourcePath}, {"outputDir", out.string()}, {"networks", {"al", "fb"}}});
  const Json& results = events.back()["results"];
  // The copy plus two networks give three results: the failing one sits in the middle, and the
  // network after it is still written.
  ASSERT_EQ(results.size(), 3u);
  EXPECT_EQ(results[1]["ok"], false);
  EXPECT_EQ(results[1]["error"], "mkdir " + (out / "Applovin").string() + ": File exists");
  EXPECT_EQ(results[2]["ok"], true);
  EXPECT_TRUE(fs::exists(out / "Facebook" / "Hero_fb.html"));
}

// From "Level_mtg.html" the reply gives base name "Level", the containing folder as dir, and the
// full path.
TEST(PlayworksPickers, SourceAndOutputDialogs) {
  TestApp app;
  app.dialogs.answer("/work/ads/Level_mtg.html");
  auto res = app.postJSON("/api/playworks/pickSource", "");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->body, R"({"baseName":"Level","dir":"/work/ads","path":"/work/ads/Level_mtg.html"})"
                       "\n");
  // A cancelled source dialog returns an empty object, while a cancelled output dialog returns an
  // empty path.
  EXPECT_EQ(app.postJSON("/api/playworks/pickSource", "")->body, "{}\n");

  app.dialogs.answer("/work/out");
  EXPECT_EQ(app.postJSON("/api/playworks/pickOutput", "")->body, "{\"path\":\"/work/out\"}\n");
  EXPECT_EQ(app.postJSON("/api/playworks/pickOutput", "")->body, "{\"path\":\"\"}\n");

  auto calls = app.dialogs.calls();
  // Calls 0 and 1 come from the source dialog, 2 and 3 from the output dialog.
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].kind, "files");
  EXPECT_EQ(calls[0].title, "Select Playworks HTML");
  ASSERT_EQ(calls[0].filters.size(), 1u);
  EXPECT_EQ(calls[0].filters[0].FilterName, "HTML");
  EXPECT_EQ(calls[0].filters[0].Extensions, (std::vector<std::string>{"html", "htm"}));
  EXPECT_FALSE(calls[0].multiple);
  EXPECT_EQ(calls[0].initialDir, "");
  EXPECT_EQ(calls[2].kind, "folder");
  EXPECT_EQ(calls[2].title, "Select Output Folder");
  EXPECT_EQ(calls[2].initialDir, "");
}

// Each box is searched from where the previous one was found, so the codes must appear in this
// order; every box is checked except "tt".
TEST(PlayworksPage, NetworkGridInTableOrder) {
  TestApp app;
  auto res = app.client().Get("/playworks");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->get_header_value("Content-Type"), "text/html; charset=utf-8");
  const std::string& page = res->body;
  EXPECT_NE(page.find("<title>Playworks Converter \u2014 Mirovo Duruvud</title>"), std::string::npos);
  size_t at = 0;
  for (std::string code : {"al", "is", "fb", "gg", "ap", "mo", "vu", "mtg", "tt"}) {
    std::string box = "class=\"net-cb\" data-tag=\"" + code + "\"" + (code == "tt" ? " />" : " checked />");
    size_t found = page.find(box, at);
    ASSERT_NE(found, std::string::npos) << code;
    at = found;
  }
}

}  // namespace
