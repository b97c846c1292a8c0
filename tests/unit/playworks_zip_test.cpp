// The one-entry ZIP, read back with libzip and checked byte by byte where the
// format leaves room (time, extra fields).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <fstream>
#include <sstream>

#include "testing/temp_dir.h"
#include "tools/playworks/single_file_zip.h"

namespace {

// Reads the whole file as raw bytes.
std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Little-endian read at offset at; casting each byte to unsigned char first keeps bytes 0x80 and
// above from sign-extending. Offsets must lie inside b.
unsigned le16(const std::string& b, size_t at) {
  return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
}
// Two 16-bit halves, low first: bytes 50 4B 03 04 give 0x04034b50.
uint32_t le32(const std::string& b, size_t at) { return le16(b, at) | static_cast<uint32_t>(le16(b, at + 2)) << 16; }

// The only entry of the archive at path: its name, method and content.
struct Entry {
  std::string name;
  uint16_t method = 0;
  std::string content;
};

// Opens the archive with consistency checks; an unopenable archive gives an empty list. Each entry
// is read whole into a buffer sized by the stat's uncompressed size, and zip_discard closes
// without writing anything.
std::vector<Entry> entries(const std::string& path) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (!archive) return {};
  std::vector<Entry> out;
  for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
    zip_stat_t st;
    zip_stat_index(archive, i, 0, &st);
    Entry e{st.name, st.comp_method, std::string(st.size, '\0')};
    zip_file_t* file = zip_fopen_index(archive, i, 0);
    zip_fread(file, e.content.data(), e.content.size());
    zip_fclose(file);
    out.push_back(e);
  }
  zip_discard(archive);
  return out;
}

TEST(PlayworksZip, OneDeflatedEntryWithoutTimeOrExtraFields) {
  TempDir dir;
  std::string target = (dir.path() / "Hero_mtg.zip").string();
  std::string page = "<html>" + std::string(5000, 'a') + "</html>";
  ASSERT_TRUE(createSingleFileZip(page, "index.html", target).ok());

  auto list = entries(target);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].name, "index.html");
  EXPECT_EQ(list[0].method, ZIP_CM_DEFLATE);
  EXPECT_EQ(list[0].content, page);

  std::string b = readBytes(target);
  // Local header fields: method at 8 (8 is deflate), DOS time and date read together at 10, extra
  // field length at 28.
  ASSERT_EQ(le32(b, 0), 0x04034b50u);
  EXPECT_EQ(le16(b, 8), 8u) << "local method";
  EXPECT_EQ(le32(b, 10), 0u) << "local DOS time and date";
  EXPECT_EQ(le16(b, 28), 0u) << "local extra field length";
  // The end record is taken as the last 22 bytes, which holds only when the archive has no
  // comment.
  size_t end = b.size() - 22;
  ASSERT_EQ(le32(b, end), 0x06054b50u);
  EXPECT_EQ(le16(b, end + 10), 1u) << "entries in the directory";
  // The central directory offset is at end+16; its time and date are at +12 and its extra length
  // at +30.
  size_t central = le32(b, end + 16);
  ASSERT_EQ(le32(b, central), 0x02014b50u);
  EXPECT_EQ(le32(b, central + 12), 0u) << "central DOS time and date";
  EXPECT_EQ(le16(b, central + 30), 0u) << "central extra field length";

  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  // The umask can only be read by setting it, so it is set to 0 and put back at once; the file
  // must have the usual 0666 minus the umask.
  mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
}

TEST(PlayworksZip, ExistingFileIsReplaced) {
  TempDir dir;
  std::string target = (dir.path() / "x.zip").string();
  ASSERT_TRUE(createSingleFileZip(std::string(200000, 'q'), "old.html", target).ok());
  // Junk is appended after a valid archive. The next write must still give an archive that opens
  // with consistency checks, so the old bytes cannot linger.
  std::ofstream(target, std::ios::app) << std::string(1000, 'j');  // and some junk after it
  ASSERT_TRUE(createSingleFileZip("new", "index.html", target).ok());
  auto list = entries(target);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].name, "index.html");
  EXPECT_EQ(list[0].content, "new");
}

TEST(PlayworksZip, UnwritableTargetIsAnError) {
  TempDir dir;
  std::string target = (dir.path() / "missing" / "x.zip").string();
  auto written = createSingleFileZip("x", "index.html", target);
  ASSERT_FALSE(written.ok());
  // The error is "open ", the path, ": " and the system's message for a missing parent folder.
  EXPECT_EQ(written.error(), "open " + target + ": No such file or directory");
}

}  // namespace
