#include "shell/lock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "testing/temp_dir.h"

// Lock files that do not belong to a live, answering copy are deleted and the
// probe answers false. (A live copy answering 200 is covered by the window tests.)
TEST(Lock, StaleOrGarbledLockFilesAreRemoved) {
  std::string self = std::to_string(::getpid());
  const std::string cases[] = {
      "12345\n",                  // one line
      "1\n2\n3\n",                // three lines
      "abc\n80\n",                // not a number
      "999999999\n1\n",           // no such process
      "  " + self + "\r\n1\r\n",  // live pid, nothing answers on port 1
  };
  for (const auto& text : cases) {
    TempDir dir;
    dir.write(".vazazezuriduz.lock", text);
    EXPECT_FALSE(focusExistingInstance(dir.path().string())) << text;
    EXPECT_FALSE(std::filesystem::exists(lockFilePath(dir.path().string()))) << text;
  }
  TempDir empty;
  EXPECT_FALSE(focusExistingInstance(empty.path().string()));
}

TEST(Lock, WriteAndRemove) {
  TempDir dir;
  ASSERT_TRUE(writeLockFile(dir.path().string(), 4242).ok());
  std::ifstream in(lockFilePath(dir.path().string()));
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(text, std::to_string(::getpid()) + "\n4242\n");
  removeLockFile(dir.path().string());
  EXPECT_FALSE(std::filesystem::exists(lockFilePath(dir.path().string())));
}
