// Writing the Playworks variants: one network's converted page, and the
// Unity copy of the source.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/file_io.h"
#include "shell/result.h"

// The request of a conversion.
struct playworksConvertOptions {
  std::string SourcePath;
  std::string OutputDir;  // created when missing
  std::string BaseName;   // may be empty
  std::vector<std::string> Networks;
};

// The source of a conversion: its bytes as read, and the page sanitised once
// (on first use) for every network converted from it.
class playworksSource {
 public:
  explicit playworksSource(std::string bytes) : m_bytes(std::move(bytes)) {}
  const std::string& bytes() const { return m_bytes; }
  const std::string& sanitized() const;

 private:
  std::string m_bytes;
  mutable std::optional<std::string> m_sanitized;
};

// Converts source for code and writes OutputDir/<folder>/<base>_<code>.html,
// or .zip holding index.html for the ZIP networks. Answers the written path.
// An unknown code writes nothing.
Result<std::string> convertPlayworksNetwork(const playworksSource& source, const std::string& code,
                                            const playworksConvertOptions& options);

// Writes the source bytes unchanged to OutputDir/Unity/<base>_un.html.
Result<std::string> copyPlayworksUnityInput(std::string_view source, const playworksConvertOptions& options);

// Creates path and its missing parents with permission bits 0755.
Status makeDirectories(const std::string& path);
