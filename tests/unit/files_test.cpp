/*
 * Checks the path helpers in both Windows and POSIX styles, the shared base folder of a set of
 * files, the recursive HTML walk over a real temporary tree, and the existence test. The walk
 * tests create symlinks and an unreadable folder, so they rely on POSIX file permissions.
 */
#include "shell/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "testing/temp_dir.h"

namespace {

using Paths = std::vector<std::string>;
constexpr auto kWin = PathStyle::Windows;
constexpr auto kPosix = PathStyle::Posix;

// Normalising folds "." and ".." lexically. A ".." that climbs above a relative start is kept,
// while one at a root is dropped. For example, "..\a\..\..\b" becomes "..\..\b". On Windows both
// slash kinds separate, but on POSIX a backslash does not.
TEST(PathHelpers, NormalizeDirAndBase) {
  struct Case {
    PathStyle style;
    std::string path, normalized, dir, base;
  } cases[] = {
      {kWin, R"(C:\a\x.html)", R"(C:\a\x.html)", R"(C:\a)", "x.html"},
      {kWin, R"(C:/a//b/./..\x.html)", R"(C:\a\x.html)", R"(C:\a)", "x.html"},
      {kWin, R"(C:\a.html)", R"(C:\a.html)", R"(C:\)", "a.html"},
      {kWin, R"(C:\)", R"(C:\)", R"(C:\)", R"(\)"},
      {kWin, R"(C:\..\a\)", R"(C:\a)", R"(C:\a)", "a"},
      {kWin, R"(..\a\..\..\b)", R"(..\..\b)", R"(..\a\..\..)", "b"},
      {kPosix, "/a/x.html", "/a/x.html", "/a", "x.html"},
      {kPosix, "//a/./b/../x.html", "/a/x.html", "//a/./b/..", "x.html"},
      {kPosix, "/a.html", "/a.html", "/", "a.html"},
      {kPosix, "/", "/", "/", "/"},
      {kPosix, "a/b/", "a/b", "a/b", "b"},
      {kPosix, "x.html", "x.html", ".", "x.html"},
      {kPosix, "", ".", ".", "."},
      {kPosix, R"(/a\b/x.html)", R"(/a\b/x.html)", R"(/a\b)", "x.html"},  // a backslash is a name character
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(normalizePath(c.path, c.style), c.normalized);
    // The expected folder is normalised too, so a loosely written entry like "//a/./b/.." stands
    // for "/a".
    EXPECT_EQ(pathDir(c.path, c.style), normalizePath(c.dir, c.style));
    EXPECT_EQ(pathBase(c.path, c.style), c.base);
  }
  // No extra separator is added when the folder already ends in one.
  EXPECT_EQ(joinPath(R"(C:\p\)", "a.html", kWin), R"(C:\p\a.html)");
  EXPECT_EQ(joinPath("/p/", "a.html", kPosix), "/p/a.html");
}

// The result is the longest run of leading folder elements shared by every file, compared
// case-sensitively. For example, C:\p\q, C:\p\q and C:\p\r share C: and p, giving C:\p. Sharing
// only the POSIX root's empty element gives "".
TEST(CommonBaseDir, WindowsAndPosixExamples) {
  struct Case {
    PathStyle style;
    Paths paths;
    std::string base;
  } cases[] = {
      {kWin, {}, ""},
      {kWin, {R"(C:\a\x.html)"}, R"(C:\a)"},
      {kWin, {R"(C:\p\a.html)", R"(C:\p\q\b.html)"}, R"(C:\p)"},
      {kWin, {R"(C:\p\a.html)", R"(D:\p\b.html)"}, ""},
      {kWin, {R"(C:\a.html)", R"(C:\q\b.html)"}, "C:"},  // "C:" + "" and "C:" + "q" share one element
      {kWin, {R"(C:\P\a.html)", R"(c:\p\b.html)"}, ""},  // case-sensitive
      {kWin, {R"(C:\p\q\a.html)", R"(C:\p\q\b.html)", R"(C:\p\r\c.html)"}, R"(C:\p)"},
      {kPosix, {}, ""},
      {kPosix, {"/a/x.html"}, "/a"},
      {kPosix, {"/p/a.html", "/p/q/b.html"}, "/p"},
      {kPosix, {"/home/p/a.html", "/media/p/b.html"}, ""},  // only the root's empty element is shared
      {kPosix, {"/P/a.html", "/p/b.html"}, ""},
      {kPosix, {"/p/q/a.html", "/p/q/b.html", "/p/r/c.html"}, "/p"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.paths.empty() ? "(none)" : c.paths.front());
    EXPECT_EQ(commonBaseDir(c.paths, c.style), c.base);
  }
}

// The walk sorts names bytewise and skips folders named exactly node_modules or .git. It does not
// follow folder links but lists links to files.
TEST(CollectHTMLFiles, WalkOrderSkipsAndLinks) {
  TempDir tmp;
  const std::string root = tmp.path().string();
  for (const char* f : {"B.html", "a.htm", "sub/index.HTML", "sub/deep/x.html", "node_modules/x.html", ".git/y.html",
                        "readme.txt", "Node_Modules/z.html", "x.html.bak", "outside/o.html"})
    tmp.write(f, "<html>");
  std::filesystem::create_directory_symlink(tmp.path() / "outside", tmp.path() / "linked");
  std::filesystem::create_symlink(tmp.path() / "B.html", tmp.path() / "alias.html");

  // Names in byte order: upper case first; "Node_Modules" is walked, "node_modules" and ".git" are not;
  // the link to a folder is not followed, a link to a file is listed like a file.
  Paths expected{root + "/B.html",         root + "/Node_Modules/z.html", root + "/a.htm",         root + "/alias.html",
                 root + "/outside/o.html", root + "/sub/deep/x.html",     root + "/sub/index.HTML"};
  EXPECT_EQ(collectHTMLFiles(root), expected);
  // A root written with extra slashes and "." gives the same normalised entries.
  EXPECT_EQ(collectHTMLFiles(root + "//./"), expected);  // entries are normalised

  // An HTML file given as the root is returned as written, and any other non-folder gives nothing.
  EXPECT_EQ(collectHTMLFiles(root + "/sub//index.HTML"), Paths{root + "/sub//index.HTML"});  // kept as given
  EXPECT_EQ(collectHTMLFiles(root + "/node_modules"), Paths{});
  EXPECT_EQ(collectHTMLFiles(root + "/linked"), Paths{});  // the root itself is not followed either
  EXPECT_EQ(collectHTMLFiles(root + "/readme.txt"), Paths{});
  EXPECT_EQ(collectHTMLFiles(root + "/missing"), Paths{});
  EXPECT_EQ(collectHTMLFiles(""), Paths{});
}

// chmod 0 locks the folder only for non-root users, so the test is skipped for root. The walk must
// skip the locked folder rather than fail.
TEST(CollectHTMLFiles, UnreadableFoldersAreSkipped) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every folder";
  TempDir tmp;
  tmp.write("a.html", "");
  tmp.write("locked/b.html", "");
  tmp.write("z.html", "");
  ::chmod((tmp.path() / "locked").c_str(), 0);
  const std::string root = tmp.path().string();
  // EXPECT is non-fatal, so the chmod back to 0755 still runs and TempDir can remove the folder.
  EXPECT_EQ(collectHTMLFiles(root), (Paths{root + "/a.html", root + "/z.html"}));
  ::chmod((tmp.path() / "locked").c_str(), 0755);
}

// The check follows links: a folder counts, but a link whose target is missing does not, and
// neither does "".
TEST(FileExists, FilesAndFoldersButNotDanglingLinks) {
  TempDir tmp;
  std::string file = tmp.write("a.html", "");
  std::filesystem::create_symlink(tmp.path() / "gone", tmp.path() / "dangling");
  EXPECT_TRUE(fileExists(file));
  EXPECT_TRUE(fileExists(tmp.path().string()));
  EXPECT_FALSE(fileExists((tmp.path() / "missing.html").string()));
  EXPECT_FALSE(fileExists((tmp.path() / "dangling").string()));
  EXPECT_FALSE(fileExists(""));
}

}  // namespace
