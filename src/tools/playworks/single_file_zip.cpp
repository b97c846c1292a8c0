/*
 * Writes a one-entry ZIP. The whole archive is built in a libzip memory buffer, the entry's times
 * are zeroed directly in the bytes, and the result is written to the target with POSIX calls. The
 * target is removed and reopened before the archive is built, so an unwritable path fails before
 * any compression work. A descriptor wrapper closes the file on every early return, and the
 * success path closes it explicitly so a failing close is reported.
 */
#include "tools/playworks/single_file_zip.h"

#include <fcntl.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "shell/zip_handles.h"

namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : m_fd(fd) {}
  // On early returns the result of close is not looked at.
  ~FileDescriptor() {
    if (m_fd >= 0) ::close(m_fd);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return m_fd; }
  // Closes now so that a failing close (a full disk on some file systems) is seen.
  int close() { return ::close(std::exchange(m_fd, -1)); }

 private:
  int m_fd;
};

Error systemError(const char* op, const std::string& path) {
  // errno is read here, so nothing may run between the failing call and this one.
  return Error{std::string(op) + " " + path + ": " + std::strerror(errno)};
}

Error zipError(zip_error_t* error) {
  Error e{std::string("zip: ") + zip_error_strerror(error)};
  // The error is finalized after its message has been copied.
  zip_error_fini(error);
  return e;
}

// Offsets into ZIP records (APPNOTE 4.3.7, 4.3.12 and 4.3.16).
constexpr size_t kLocalTimeOffset = 10;
constexpr size_t kCentralHeaderSize = 46;
constexpr size_t kCentralTimeOffset = 12;
constexpr uint32_t kCentralSignature = 0x02014b50;
constexpr size_t kEndRecordSize = 22;
constexpr size_t kEndRecordDirectoryOffset = 16;
constexpr uint32_t kEndSignature = 0x06054b50;

uint32_t readLE32(const std::vector<char>& bytes, size_t at) {
  uint32_t value = 0;
  // Reads four bytes little-endian: bytes 01 02 03 04 give 0x04030201.
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// libzip keeps times as Unix times and writes 1980-01-01 for anything older,
// so the DOS date and time 0 go into the entry's two headers afterwards: the
// local header opens the archive (one entry, no comment) and the end record
// says where its central directory record lies.
Status zeroEntryTime(std::vector<char>& bytes) {
  // The end record is the archive's last 22 bytes only when there is no archive comment, which
  // holds for what buildArchive writes.
  if (bytes.size() < kEndRecordSize) return Error{"zip: archive too short"};
  size_t end = bytes.size() - kEndRecordSize;
  if (readLE32(bytes, end) != kEndSignature) return Error{"zip: unexpected archive layout"};
  // With a single entry, the central directory's start is that entry's record.
  size_t central = readLE32(bytes, end + kEndRecordDirectoryOffset);
  // The record's bounds and signature are checked before its bytes are changed.
  if (central + kCentralHeaderSize > end || readLE32(bytes, central) != kCentralSignature)
    return Error{"zip: unexpected archive layout"};
  // The archive opens with the entry's local header, so its time and date lie at a fixed offset
  // from byte 0.
  std::memset(bytes.data() + kLocalTimeOffset, 0, 4);
  std::memset(bytes.data() + central + kCentralTimeOffset, 0, 4);
  return Status::Ok();
}

// The archive's bytes, built in memory.
Result<std::vector<char>> buildArchive(std::string_view content, const std::string& entryName) {
  zip_error_t error;
  zip_error_init(&error);
  // An empty buffer source opened with ZIP_TRUNCATE gives a new archive written into memory.
  ZipSource buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
  if (!buffer) return zipError(&error);
  ZipArchive archive(zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error));
  if (!archive) return zipError(&error);
  // The archive now owns one reference; keep ours to read the result back.
  zip_source_keep(buffer.get());

  // The source only points at content's bytes, so they must stay valid until zip_close below,
  // which happens within this function.
  zip_source_t* data = zip_source_buffer(archive.get(), content.data(), content.size(), 0);
  if (!data) return Error{std::string("zip: ") + zip_strerror(archive.get())};
  zip_int64_t index = zip_file_add(archive.get(), entryName.c_str(), data, ZIP_FL_OVERWRITE);
  if (index < 0) {
    // A source that zip_file_add refused is still the caller's to free.
    zip_source_free(data);
    return Error{std::string("zip: ") + zip_strerror(archive.get())};
  }
  if (zip_set_file_compression(archive.get(), index, ZIP_CM_DEFLATE, 0) < 0)
    return Error{std::string("zip: ") + zip_strerror(archive.get())};
  // zip_close writes the archive into the buffer and frees the archive handle on success, hence
  // release.
  if (zip_close(archive.get()) < 0) return Error{std::string("zip: ") + zip_strerror(archive.get())};
  archive.release();

  zip_stat_t stat;
  // The stat gives the size of what zip_close wrote; the source is then opened to read it from the
  // start.
  if (zip_source_stat(buffer.get(), &stat) < 0 || zip_source_open(buffer.get()) < 0)
    return Error{std::string("zip: ") + zip_error_strerror(zip_source_error(buffer.get()))};
  std::vector<char> bytes(stat.size);
  zip_int64_t got = zip_source_read(buffer.get(), bytes.data(), bytes.size());
  zip_source_close(buffer.get());
  // A short read is an error rather than a truncated archive.
  if (got != static_cast<zip_int64_t>(bytes.size())) return Error{"zip: could not read the archive back"};

  if (auto zeroed = zeroEntryTime(bytes); !zeroed) return Error{zeroed.error()};
  return bytes;
}

}  // namespace

Status createSingleFileZip(std::string_view content, const std::string& entryName, const std::string& targetPath) {
  ::unlink(targetPath.c_str());
  FileDescriptor file(::open(targetPath.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (file.get() < 0) return systemError("open", targetPath);
  auto archive = buildArchive(content, entryName);
  if (!archive) return Error{archive.error()};
  const char* at = archive->data();
  size_t left = archive->size();
  // Partial writes continue from where they stopped, and EINTR retries the same write.
  while (left > 0) {
    ssize_t wrote = ::write(file.get(), at, left);
    if (wrote < 0) {
      if (errno == EINTR) continue;
      return systemError("write", targetPath);
    }
    at += wrote;
    left -= static_cast<size_t>(wrote);
  }
  if (file.close() != 0) return systemError("close", targetPath);
  return Status::Ok();
}
