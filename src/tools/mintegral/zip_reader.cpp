/*
 * Reads a playable ZIP into memory with libzip in two passes. The first pass lists file entries
 * and sums their declared sizes against the unpack limit, rejecting an archive before any data is
 * read. The second reads each entry through readEntry while tracking the bytes actually unpacked,
 * catching entries whose data runs past their headers.
 */
#include "tools/mintegral/zip_reader.h"

#include <zip.h>

#include <algorithm>
#include <memory>

#include "shell/zip_handles.h"

namespace {

std::string zipErrorText(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

// The limit is shown in whole MiB, rounded down.
Error tooLarge(uint64_t maxUnpackedBytes) {
  return Error{"ZIP entries unpack to more than " + std::to_string(maxUnpackedBytes / (1024 * 1024)) +
               " MiB; not a playable ad."};
}

enum class ReadOutcome { Ok, Failed, OverBudget };

// Reads the whole entry into data, never holding more than budget bytes. The
// buffer starts at the header's size; a full buffer is probed for one more
// byte before it grows, as nearly every entry ends where its header says.
ReadOutcome readEntry(zip_file_t* file, uint64_t sizeHint, uint64_t budget, std::string& data) {
  constexpr uint64_t chunk = 64 * 1024;
  // The starting size is capped by the budget, so a header's size alone cannot cause a larger
  // allocation.
  data.resize(std::min(sizeHint, budget));
  uint64_t have = 0;
  for (;;) {
    // zip_fread returns 0 only at the end, so the one-byte probe lets an entry that exactly fills
    // its header size finish without growing.
    if (have == data.size()) {
      char probe;
      zip_int64_t n = zip_fread(file, &probe, 1);
      if (n < 0) return ReadOutcome::Failed;
      if (n == 0) break;
      // A byte beyond the budget means the entry cannot fit.
      if (have >= budget) return ReadOutcome::OverBudget;
      // Grows to the larger of double or 64 KiB more, capped at budget; with have at 100000 and a
      // 1 MiB budget, the new size is 200000.
      data.resize(std::min(budget, std::max(have * 2, have + chunk)));
      data[have++] = probe;
      continue;
    }
    zip_int64_t n = zip_fread(file, data.data() + have, data.size() - have);
    if (n < 0) return ReadOutcome::Failed;
    if (n == 0) break;
    have += static_cast<uint64_t>(n);
  }
  data.resize(have);
  return ReadOutcome::Ok;
}

}  // namespace

Result<std::vector<mintegralZipEntry>> readMintegralZip(const std::string& path, uint64_t maxUnpackedBytes) {
  int openError = 0;
  ZipArchive archive(zip_open(path.c_str(), ZIP_RDONLY, &openError));
  if (!archive) return Error{zipErrorText(openError)};

  struct Listed {
    zip_uint64_t index;
    mintegralZipEntry entry;
  };
  std::vector<Listed> listed;
  uint64_t declared = 0;
  zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive.get(), i, ZIP_FL_ENC_RAW, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) continue;
    std::string name = st.name;
    if (name.ends_with('/')) continue;
    std::replace(name.begin(), name.end(), '\\', '/');
    mintegralZipEntry entry{std::move(name), st.comp_size, st.size, {}};
    // Each declared size is capped at the limit plus one, so the sum cannot overflow and a single
    // oversized entry still pushes it over.
    declared += std::min(entry.UncompressedSize, maxUnpackedBytes + 1);
    if (declared > maxUnpackedBytes) return tooLarge(maxUnpackedBytes);
    listed.push_back({static_cast<zip_uint64_t>(i), std::move(entry)});
  }

  std::vector<mintegralZipEntry> entries;
  entries.reserve(listed.size());
  uint64_t unpacked = 0;
  for (auto& [index, entry] : listed) {
    ZipEntryFile file(zip_fopen_index(archive.get(), index, 0));
    if (!file) continue;
    // Each entry gets what remains of the budget; unpacked never exceeds the limit, so the
    // subtraction cannot wrap.
    switch (readEntry(file.get(), entry.UncompressedSize, maxUnpackedBytes - unpacked, entry.Data)) {
      case ReadOutcome::OverBudget:
        return tooLarge(maxUnpackedBytes);
      case ReadOutcome::Failed:
        // A read error keeps the entry with empty Data and does not count against the budget.
        entry.Data.clear();
        break;
      case ReadOutcome::Ok:
        unpacked += entry.Data.size();
        break;
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}
