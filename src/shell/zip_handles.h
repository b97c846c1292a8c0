// Owning handles for libzip objects. An archive handle discards: callers that
// write call zip_close themselves and release() the handle when it succeeds.
#pragma once

#include <zip.h>

#include <memory>

struct ZipArchiveDiscard {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct ZipEntryClose {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};
struct ZipSourceFree {
  void operator()(zip_source_t* source) const { zip_source_free(source); }
};

using ZipArchive = std::unique_ptr<zip_t, ZipArchiveDiscard>;
using ZipEntryFile = std::unique_ptr<zip_file_t, ZipEntryClose>;
using ZipSource = std::unique_ptr<zip_source_t, ZipSourceFree>;
