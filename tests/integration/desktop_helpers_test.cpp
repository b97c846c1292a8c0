// The real zenity dialogs and desktop actions against small stand-in helper
// scripts placed alone on PATH.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/linux/desktop_linux.h"
#include "platform/linux/dialogs_zenity.h"
#include "testing/scoped_env.h"
#include "testing/temp_dir.h"

namespace {

// A folder holding the helper scripts, which becomes the whole PATH. Each
// helper writes its arguments (one per line) to <name>.args and its stdin
// to <name>.stdin in the same folder.
class HelperBin {
 public:
  // m_dir is declared before m_path, so the folder exists when its path becomes the whole PATH.
  // WAYLAND_DISPLAY is unset so that the X11 clipboard branch is taken unless a test sets it
  // again.
  HelperBin() : m_path("PATH", m_dir.path().c_str()), m_wayland("WAYLAND_DISPLAY", nullptr) {}

  void add(const std::string& name, const std::string& body) {
    // Each script sets its own PATH to the system folders so that dirname and cat still work,
    // records its arguments before running body, and is made executable so it can be found through
    // PATH.
    std::string path = m_dir.write(name,
                                   "#!/bin/sh\nPATH=/usr/bin:/bin\nd=$(dirname \"$0\")\n"
                                   "printf '%s\\n' \"$@\" > \"$d/" +
                                       name + ".args\"\n" + body + "\n");
    ::chmod(path.c_str(), 0755);
  }
  // args and input return the recorded files, and ran only checks for the .args file, which every
  // helper writes before its body.
  std::string args(const std::string& name) const { return readFile(m_dir.path() / (name + ".args")); }
  std::string input(const std::string& name) const { return readFile(m_dir.path() / (name + ".stdin")); }
  bool ran(const std::string& name) const { return std::filesystem::exists(m_dir.path() / (name + ".args")); }

 private:
  TempDir m_dir;
  ScopedEnv m_path;
  ScopedEnv m_wayland;
};

// The script body saves stdin under the helper's own name, so one string serves xclip, xsel and
// wl-copy.
const std::string kRecordStdin = "cat > \"$d/$(basename \"$0\").stdin\"";

TEST(ZenityDialogs, ReadsChosenPathsFromZenity) {
  HelperBin bin;
  // The output has a CRLF line ending and an empty line. The expected vector shows that both are
  // dropped and that the space inside a name is kept.
  bin.add("zenity", "printf '/home/me/a.html\\r\\n\\n/home/me/my ad.htm\\n'");
  ZenityDialogs dialogs;
  EXPECT_EQ(dialogs.PickFiles("Select HTML", {{"HTML", {"html", "htm"}}}, true, "/home/me"),
            (std::vector<std::string>{"/home/me/a.html", "/home/me/my ad.htm"}));
  // In the expected arguments the separator value is a newline, the start folder gets a trailing
  // slash, and each filter becomes "name | *.ext" patterns.
  EXPECT_EQ(bin.args("zenity"),
            "--file-selection\n--title=Select HTML\n--multiple\n--separator=\n\n--filename=/home/me/\n"
            "--file-filter=HTML | *.html *.htm\n");
  // The save and folder dialogs return the same output whole, with only the final newline trimmed.
  EXPECT_EQ(dialogs.PickSaveFile("Save QR", "ad.png", {{"PNG Image", {"png"}}}, ""),
            "/home/me/a.html\r\n\n/home/me/my ad.htm");
  EXPECT_EQ(dialogs.PickFolder("Select folder", ""), "/home/me/a.html\r\n\n/home/me/my ad.htm");
}

TEST(ZenityDialogs, NonZeroExitOrMissingZenityIsCancel) {
  HelperBin bin;
  // Output printed before a failing exit is discarded.
  bin.add("zenity", "echo /home/me/half-chosen.html; exit 1");
  ZenityDialogs dialogs;
  EXPECT_TRUE(dialogs.PickFiles("Select HTML", {}, true, "").empty());
  EXPECT_EQ(dialogs.PickSaveFile("Save QR", "a.png", {}, ""), "");
  EXPECT_EQ(dialogs.PickFolder("Select folder", ""), "");

  // A second HelperBin points PATH at an empty folder, so zenity cannot be found.
  HelperBin empty;  // no zenity on PATH at all
  EXPECT_TRUE(dialogs.PickFiles("Select HTML", {}, true, "").empty());
  EXPECT_EQ(dialogs.PickFolder("Select folder", "/tmp"), "");
}

TEST(LinuxDesktop, CopiesTextThroughFirstAvailableHelper) {
  HelperBin bin;
  bin.add("xclip", kRecordStdin);
  bin.add("xsel", kRecordStdin);
  bin.add("wl-copy", kRecordStdin);
  LinuxDesktop desktop;
  // The text contains a query string, a newline and a two-byte UTF-8 character, so it shows that
  // the bytes pass through stdin unchanged.
  const std::string text = "https://example.test/p?a=1&b=2\nzweite Zeile \xC3\xA4";
  ASSERT_TRUE(desktop.CopyToClipboard(text));
  EXPECT_EQ(bin.input("xclip"), text);
  EXPECT_EQ(bin.args("xclip"), "-selection\nclipboard\n");
  // With WAYLAND_DISPLAY unset, xclip is used and wl-copy is not run even though it is present.
  EXPECT_FALSE(bin.ran("wl-copy"));  // only under Wayland

  // Setting WAYLAND_DISPLAY switches the same desktop object to wl-copy on its next call.
  ScopedEnv wayland("WAYLAND_DISPLAY", "wayland-0");
  ASSERT_TRUE(desktop.CopyToClipboard("on wayland"));
  EXPECT_EQ(bin.input("wl-copy"), "on wayland");
}

TEST(LinuxDesktop, FallsBackToXselAndReportsFailures) {
  HelperBin bin;
  bin.add("xsel", kRecordStdin);
  LinuxDesktop desktop;
  ASSERT_TRUE(desktop.CopyToClipboard("x"));
  EXPECT_EQ(bin.args("xsel"), "--clipboard\n--input\n");

  // Once xclip is added it is chosen before xsel, and its non-zero exit is returned as "name: exit
  // status N" instead of falling back.
  bin.add("xclip", "cat > /dev/null; exit 3");
  auto failed = desktop.CopyToClipboard("x");
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error(), "xclip: exit status 3");

  // A helper that quits without reading its input is a failure, not the end of the program.
  bin.add("xclip", "exit 4");
  // 4 << 20 is 4 MiB, which is more than a Linux pipe buffer holds, so the write cannot finish
  // once the helper has exited.
  auto quit = desktop.CopyToClipboard(std::string(4 << 20, 'x'));
  ASSERT_FALSE(quit);
  EXPECT_EQ(quit.error().rfind("xclip: ", 0), 0u) << quit.error();

  HelperBin none;
  auto missing = desktop.CopyToClipboard("x");
  ASSERT_FALSE(missing);
  // With no helper at all, the message names every clipboard program and suggests installing one.
  for (const char* program : {"wl-clipboard", "xclip", "xsel", "install"})
    EXPECT_NE(missing.error().find(program), std::string::npos) << missing.error();
}

TEST(LinuxDesktop, OpensTargetWithXdgOpenWithoutWaiting) {
  HelperBin bin;
  bin.add("xdg-open", "");
  LinuxDesktop desktop;
  // The spaces, quotes and $HOME reach xdg-open as one literal argument, as the recorded .args
  // shows.
  desktop.OpenInBrowser("https://example.test/p?a=1&b=2 'q' $HOME");
  // OpenInBrowser returns before xdg-open has run, so the test polls for the .args file up to 200
  // times 20 ms, which is 4 s.
  for (int i = 0; i < 200 && bin.args("xdg-open").empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(bin.args("xdg-open"), "https://example.test/p?a=1&b=2 'q' $HOME\n");

  HelperBin none;
  // Nothing is asserted here. The call only has to return without an error for the missing
  // xdg-open.
  desktop.OpenInBrowser("/home/me/out");  // a missing helper is not reported
}

}  // namespace
