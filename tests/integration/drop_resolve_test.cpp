// POST /api/drop/resolve over real HTTP, on real files, with the temp folder
// pointed at a folder of the test's own.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "shell/json.h"
#include "testing/scoped_env.h"
#include "testing/test_app.h"

namespace {

namespace fs = std::filesystem;
using Paths = std::vector<std::string>;

// Builds the reply the endpoint should give: files pairs each path with its file name, paths is
// null instead of an empty list when nothing was accepted, and skipped counts the rejected inputs.
Json expectedReply(const Paths& paths, int skipped) {
  Json files = Json::array();
  for (const auto& p : paths) files.push_back(Json{{"name", fs::path(p).filename().string()}, {"path", p}});
  return Json{{"files", files}, {"paths", paths.empty() ? Json(nullptr) : Json(paths)}, {"skipped", skipped}};
}

// Backdates the modification time by age. It converts through system_clock because
// file_clock::from_sys takes a system time.
void setAge(const fs::path& p, std::chrono::hours age) {
  fs::last_write_time(p, std::chrono::file_clock::from_sys(std::chrono::system_clock::now() - age));
}

// Members are built in declaration order, so TMPDIR already points at tmp when the app is created.
struct DropTest : ::testing::Test {
  TempDir tmp;  // the program's temp folder
  ScopedEnv tmpdir{"TMPDIR", tmp.path().c_str()};
  TempDir files;  // what the user drops
  TestApp app;

  Json drop(const Json& body) { return dropText(body.dump()); }
  // When no HTTP reply arrives, the test is failed and null is returned, so callers compare
  // against null instead of reading a missing response.
  Json dropText(const std::string& body) {
    auto res = app.postJSON("/api/drop/resolve", body);
    EXPECT_TRUE(res);
    if (!res) return nullptr;
    EXPECT_EQ(res->status, 200);
    return Json::parse(res->body);
  }
  // Lists the drop folders that the endpoint created in tmp, matched by prefix and sorted so that
  // indexes stay stable.
  std::vector<fs::path> dropFolders() const {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(tmp.path()))
      if (e.path().filename().string().starts_with("vazazezuriduz-drop-")) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
  }
  std::string file(const std::string& relative) const { return (files.path() / relative).string(); }
};

TEST_F(DropTest, PathTextsExpandFoldersAndSkipWhatIsNotAnHTMLFile) {
  for (const char* f :
       {"my ad.html", "ads/a.html", "ads/c.html", "ads/img.png", "ads/logo.jpg", "ads/sub/b.HTM", "notes.txt"})
    files.write(f, "<html>");
  // The FIFO has an .html name but is not a regular file, so it must be skipped.
  ASSERT_EQ(::mkfifo(file("pipe.html").c_str(), 0644), 0);

  Json reply = drop({{"paths",
                      {"file://" + files.path().string() + "/my%20ad.html",
                       file("my ad.html"),                              // the same file again
                       "'" + files.path().string() + "/./my ad.html'",  // same key once normalised
                       file("ads"),                                     // 3 HTML files and 2 images: nothing skipped
                       "file:///" + file("ads/a.html"),                 // already accepted from the folder
                       file("notes.txt"), file("missing.html"), file("pipe.html"), ""}}});
  EXPECT_EQ(reply,
            expectedReply({file("my ad.html"), file("ads/a.html"), file("ads/c.html"), file("ads/sub/b.HTM")}, 4));
  // Only paths were dropped, so no drop folder is created.
  EXPECT_TRUE(dropFolders().empty());

  // One non-HTML path and one non-HTML content each count once, giving skipped 2 and no files.
  EXPECT_EQ(drop({{"paths", {file("notes.txt")}}, {"files", {{{"name", "a.txt"}, {"content", "x"}}}}}),
            expectedReply({}, 2));
}

TEST_F(DropTest, ContentsAreWrittenToAFreshDropFolder) {
  files.write("index.html", "on disk");
  // The Files and NAME keys are accepted despite their case, as the expected index_1.html with
  // content B shows.
  Json reply = drop({{"paths", {file("index.html")}},
                     {"Files",
                      {{{"name", "a/index.html"}, {"content", "A"}},
                       {{"NAME", "b/index.html"}, {"content", "B \xE2\x9C\x93"}},
                       {{"name", "x.html "}, {"content", "X"}},
                       {{"name", "notes.txt"}, {"content", "N"}},
                       {{"name", "we:ird?.htm"}, {"content", "W"}},
                       nullptr}}});
  auto folders = dropFolders();
  ASSERT_EQ(folders.size(), 1u);
  const fs::path& d = folders[0];
  // skipped is 3: the name with a trailing space, notes.txt and the null entry. Folder parts are
  // dropped, the second index.html becomes index_1.html, and : and ? become _.
  EXPECT_EQ(reply, expectedReply({file("index.html"), (d / "index.html").string(), (d / "index_1.html").string(),
                                  (d / "we_ird_.htm").string()},
                                 3));
  EXPECT_EQ(readFile(d / "index.html"), "A");
  EXPECT_EQ(readFile(d / "index_1.html"), "B \xE2\x9C\x93");
  EXPECT_EQ(readFile(d / "we_ird_.htm"), "W");
  struct stat st {};
  ASSERT_EQ(::stat((d / "index.html").c_str(), &st), 0);
  // Written files get mode 0644 whatever the process umask would otherwise leave.
  EXPECT_EQ(st.st_mode & 0777, 0644u);

  // Each drop with contents gets its own folder.
  drop({{"files", {{{"name", "index.html"}, {"content", "again"}}}}});
  EXPECT_EQ(dropFolders().size(), 2u);
}

TEST_F(DropTest, StaleDropFoldersGoOnlyWithTheNextDropOfContents) {
  files.write("keep/k.html", "k");
  tmp.write("vazazezuriduz-drop-old/a.html", "a");
  tmp.write("vazazezuriduz-drop-young/b.html", "b");
  tmp.write("other-old/c.html", "c");
  // The symlink carries the drop prefix but points at the user's folder, and both the link and its
  // target must survive cleanup.
  fs::create_directory_symlink(files.path() / "keep", tmp.path() / "vazazezuriduz-drop-link");
  // old is 25 hours and young is 23 hours, so the age limit lies between them, while other-old is
  // older but lacks the prefix.
  setAge(tmp.path() / "vazazezuriduz-drop-old", std::chrono::hours(25));
  setAge(tmp.path() / "vazazezuriduz-drop-young", std::chrono::hours(23));
  setAge(tmp.path() / "other-old", std::chrono::hours(48));
  // Backdating the target makes the link look 48 hours old when it is followed.
  setAge(files.path() / "keep", std::chrono::hours(48));

  // A paths-only drop does not clean up.
  drop({{"paths", {file("keep/k.html")}}});
  EXPECT_TRUE(fs::exists(tmp.path() / "vazazezuriduz-drop-old"));

  // A drop with contents removes only the stale prefixed real folder.
  drop({{"files", {{{"name", "n.html"}, {"content", "n"}}}}});
  EXPECT_FALSE(fs::exists(tmp.path() / "vazazezuriduz-drop-old"));
  EXPECT_TRUE(fs::exists(tmp.path() / "vazazezuriduz-drop-young/b.html"));
  EXPECT_TRUE(fs::exists(tmp.path() / "other-old/c.html"));
  EXPECT_TRUE(fs::exists(files.path() / "keep/k.html"));  // a link is not followed
  EXPECT_TRUE(fs::is_symlink(tmp.path() / "vazazezuriduz-drop-link"));
}

TEST_F(DropTest, UnusableTempFolderSkipsEveryContent) {
  files.write("a.html", "a");
  // TMPDIR now names a folder that does not exist, so both contents are skipped, the HTML one
  // included, while the path on disk is still accepted.
  ScopedEnv missing("TMPDIR", (tmp.path() / "missing").c_str());
  EXPECT_EQ(drop({{"paths", {file("a.html")}},
                  {"files", {{{"name", "x.html"}, {"content", "x"}}, {{"name", "y.txt"}, {"content", "y"}}}}}),
            expectedReply({file("a.html")}, 2));
}

TEST_F(DropTest, UndecodableBodiesAnswerTheDecoderMessage) {
  // The bodies fail decoding in four ways: not JSON, a wrong element type, a wrong field type and
  // a wrong top-level type.
  for (const char* body : {"not json", R"({"files":[1]})", R"({"files":[{"name":5}]})", R"({"paths":"x"})"}) {
    Json reply = dropText(body);
    ASSERT_TRUE(reply.is_object()) << body;
    ASSERT_TRUE(reply.contains("error") && reply["error"].is_string()) << body;
    EXPECT_FALSE(reply["error"].get<std::string>().empty()) << body;
    // error must come first in the reply's key order.
    EXPECT_EQ(reply.begin().key(), "error");
    reply.erase("error");
    // Apart from error, the reply holds empty lists and skipped 0, not the null paths that
    // expectedReply gives for an empty successful drop.
    EXPECT_EQ(reply, (Json{{"files", Json::array()}, {"paths", Json::array()}, {"skipped", 0}})) << body;
  }
  EXPECT_TRUE(dropFolders().empty());
}

}  // namespace
