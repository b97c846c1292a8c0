// Writes real ZIP files for tests with libzip.
#pragma once

#include <zip.h>

#include <stdexcept>
#include <string>
#include <vector>

struct ZipItem {
  std::string name;
  std::string data;
  bool folder = false;     // a folder entry ("name/")
  bool encrypted = false;  // AES-256 with a password the reader is not given
};

// Writes the items in order (which is also their central-directory order),
// deflated unless store is set.
inline void writeZip(const std::string& path, const std::vector<ZipItem>& items, bool store = false) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!archive) throw std::runtime_error("zip_open failed for " + path);
  for (const auto& item : items) {
    zip_int64_t index;
    if (item.folder) {
      index = zip_dir_add(archive, item.name.c_str(), ZIP_FL_ENC_RAW);
    } else {
      zip_source_t* source = zip_source_buffer(archive, item.data.data(), item.data.size(), 0);
      index = zip_file_add(archive, item.name.c_str(), source, ZIP_FL_ENC_RAW | ZIP_FL_OVERWRITE);
      if (index >= 0 && store) zip_set_file_compression(archive, index, ZIP_CM_STORE, 0);
      if (index >= 0 && item.encrypted && zip_file_set_encryption(archive, index, ZIP_EM_AES_256, "secret") != 0)
        throw std::runtime_error(std::string("encrypting ") + item.name + ": " + zip_strerror(archive));
    }
    if (index < 0) throw std::runtime_error(std::string("adding ") + item.name + ": " + zip_strerror(archive));
  }
  if (zip_close(archive) != 0) throw std::runtime_error(std::string("zip_close: ") + zip_strerror(archive));
}
