/*
 * Tests the reader that unpacks a playable-ad ZIP into named entries, and the loader that turns
 * such a ZIP into a payload of page HTML and check results. Each test builds an archive in a
 * TempDir with writeZip and sometimes alters its bytes. It then calls readMintegralZip, optionally
 * with a cap on total unpacked bytes, or loadMintegralZip, and checks the entries, the payload or
 * the error text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "testing/temp_dir.h"
#include "testing/zip_writer.h"
#include "tools/mintegral/loader.h"
#include "tools/mintegral/zip_reader.h"

namespace {

// Collects entry names in result order so a whole listing compares in one assertion.
std::vector<std::string> names(const std::vector<mintegralZipEntry>& entries) {
  std::vector<std::string> out;
  for (const auto& e : entries) out.push_back(e.Name);
  return out;
}

// Folder entries and entries that cannot be opened (here: encrypted) are left out.
TEST(MintegralZip, ReadsFileEntriesInCentralDirectoryOrder) {
  TempDir dir;
  std::string path = (dir.path() / "ad.zip").string();
  // 100000 repeated bytes compress well, which lets the test tell the stored compressed size from
  // the unpacked size.
  std::string big(100000, 'x');
  writeZip(path, {{"z.js", "var z;"},
                  {"assets/", "", true},
                  {"assets\\img\\a.png", "PNG"},
                  {"index.html", big},
                  {"locked.js", "secret", false, true},
                  {"a.txt", "stored"}});
  auto entries = readMintegralZip(path);
  ASSERT_TRUE(entries.ok()) << entries.error();
  // The folder entry and the encrypted entry drop out, and backslashes in a name come back as
  // forward slashes. The rest keep the order they were written in.
  EXPECT_EQ(names(*entries), (std::vector<std::string>{"z.js", "assets/img/a.png", "index.html", "a.txt"}));
  const auto& page = (*entries)[2];
  EXPECT_EQ(page.Data, big);
  EXPECT_EQ(page.UncompressedSize, big.size());
  EXPECT_LT(page.CompressedSize, big.size());
  EXPECT_EQ((*entries)[1].Data, "PNG");
}

TEST(MintegralZip, RejectsWhatIsNoZip) {
  TempDir dir;
  std::string notZip = dir.write("not.zip", "this is plain text, not an archive");
  std::string truncated = (dir.path() / "cut.zip").string();
  writeZip(truncated, {{"index.html", std::string(5000, 'a')}});
  // Cutting the last 30 bytes removes more than the 22-byte end-of-central-directory record, so
  // the read must fail rather than return partial entries.
  std::filesystem::resize_file(truncated, std::filesystem::file_size(truncated) - 30);
  // The third path never exists, which covers a failed open too; every case must carry a non-empty
  // error.
  for (const auto& path : {notZip, truncated, (dir.path() / "missing.zip").string()}) {
    auto entries = readMintegralZip(path);
    ASSERT_FALSE(entries.ok()) << path;
    EXPECT_FALSE(entries.error().empty());
  }
}

TEST(MintegralZip, StopsAZipBomb) {
  TempDir dir;
  std::string path = (dir.path() / "bomb.zip").string();
  // Two entries that compress to almost nothing but together pass the cap.
  writeZip(path, {{"index.html", std::string(600, 'a')}, {"b.bin", std::string(600, 'b')}});
  // 600 + 600 = 1200 bytes unpack in total. Each entry alone fits under 1000, so it is the sum
  // over entries that trips the cap.
  auto entries = readMintegralZip(path, 1000);
  ASSERT_FALSE(entries.ok());
  EXPECT_NE(entries.error().find("ZIP entries unpack to more than"), std::string::npos) << entries.error();
  // A cap of exactly 1200 passes, so only a total above the cap is rejected.
  EXPECT_TRUE(readMintegralZip(path, 1200).ok());
}

TEST(MintegralZip, StopsAnEntryLargerThanItsHeaderSays) {
  TempDir dir;
  std::string path = (dir.path() / "liar.zip").string();
  writeZip(path, {{"index.html", std::string(4096, 'a')}}, /*store=*/true);
  // Shrink the uncompressed size in the central directory record to 16 bytes,
  // so only reading finds the real size.
  std::string bytes;
  {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  auto central = bytes.find("PK\x01\x02");
  ASSERT_NE(central, std::string::npos);
  // Offset 24 of a central directory record holds the little-endian four-byte uncompressed size.
  // 4096 is stored as 00 10 00 00, so writing 16 and 0 into the low two bytes makes it read 16.
  bytes[central + 24] = 16;
  bytes[central + 25] = 0;
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  // The header claims 16 bytes, well under 1000, so the cap error can come only from counting the
  // 4096 bytes actually unpacked.
  auto capped = readMintegralZip(path, 1000);
  ASSERT_FALSE(capped.ok());
  EXPECT_NE(capped.error().find("ZIP entries unpack to more than"), std::string::npos) << capped.error();

  // Under a larger cap the reader's own size check fails the read: the entry
  // stays listed, with empty content.
  auto listed = readMintegralZip(path, 100000);
  ASSERT_TRUE(listed.ok()) << listed.error();
  ASSERT_EQ(listed->size(), 1u);
  // The listed size is the one from the altered central directory, not the real 4096.
  EXPECT_EQ((*listed)[0].UncompressedSize, 16u);
  EXPECT_EQ((*listed)[0].Data, "");
}

TEST(MintegralLoad, FailuresBeforeReading) {
  TempDir dir;
  // An empty path and a folder are refused with fixed texts before any read. For a missing file
  // the message carries the system's error text.
  EXPECT_EQ(loadMintegralZip("").error(), "Pick a ZIP first.");
  EXPECT_EQ(loadMintegralZip(dir.path().string()).error(), "Expected a ZIP file, got a folder.");
  auto missing = loadMintegralZip((dir.path() / "nope.zip").string());
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.error().find("No such file or directory"), std::string::npos) << missing.error();
}

TEST(MintegralLoad, BuildsThePayload) {
  TempDir dir;
  // An upper-case extension and a space in the name are accepted, and FileName keeps the name
  // without its folder.
  std::string path = (dir.path() / "My Ad.ZIP").string();
  std::string page = "<!DOCTYPE html><html><head><title>x</title></head><body></body></html>";
  writeZip(path, {{"index.html", page}, {"assets/a.png", "PNG"}});
  auto payload = loadMintegralZip(path);
  ASSERT_TRUE(payload.ok()) << payload.error();
  EXPECT_EQ(payload->FileName, "My Ad.ZIP");
  // ZipSize is the archive's size on disk, not the unpacked total.
  EXPECT_EQ(payload->ZipSize, static_cast<int64_t>(std::filesystem::file_size(path)));
  EXPECT_EQ(payload->HTML, injectMintegralMonitoring(page));
  // The payload carries nine checks. Index 7 reports on the ZIP layout, here warning about the
  // file besides index.html.
  ASSERT_EQ(payload->Checks.size(), 9u);
  EXPECT_EQ(payload->Checks[7].Status, "warn");
  EXPECT_TRUE(payload->Checks[7].Detail.ends_with("; 1 extra file(s) in ZIP (assets/a.png)"));
}

TEST(MintegralLoad, NestedPageIsNotThePage) {
  TempDir dir;
  std::string path = (dir.path() / "nested.zip").string();
  writeZip(path, {{"game/", "", true}, {"game\\index.html", "<!DOCTYPE html><script>gameEnd()</script>"}});
  auto payload = loadMintegralZip(path);
  ASSERT_TRUE(payload.ok()) << payload.error();
  // An index.html inside a folder does not count as the page, so HTML is built from an empty page:
  // only the monitoring scripts and a newline.
  EXPECT_EQ(payload->HTML, std::string(mintegralMonitoringScripts) + "\n");
  EXPECT_EQ(payload->Checks[2].Status, "fail");  // game-end runs on the empty page
  EXPECT_EQ(payload->Checks[7].Detail, "index.html found at 'game/index.html' - must be at ZIP root");
}

}  // namespace
