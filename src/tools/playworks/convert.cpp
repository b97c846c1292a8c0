/*
 * Writes Playworks outputs under OutputDir. convertPlayworksNetwork first rejects unknown network
 * codes. It then copies the source's sanitised page, which playworksSource computes once and
 * caches for every network, and transforms that copy for the network. Next it creates the
 * network's folder and writes either a single-file ZIP holding index.html or a plain .html named
 * <base>_<code>. copyPlayworksUnityInput writes the raw bytes into the Unity folder.
 * makeDirectories recurses up to the nearest existing ancestor and then creates each folder
 * downward.
 */
#include "tools/playworks/convert.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "shell/files.h"
#include "tools/playworks/naming.h"
#include "tools/playworks/networks.h"
#include "tools/playworks/single_file_zip.h"
#include "tools/playworks/text_edit.h"
#include "tools/playworks/transform.h"

namespace {

// errno is read when this runs, so it must be called straight after the failing system call.
Error systemError(const char* op, const std::string& path) {
  return Error{std::string(op) + " " + path + ": " + std::strerror(errno)};
}

bool isDirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// OutputDir/folder, created; answers the folder's path.
Result<std::string> outputFolder(const playworksConvertOptions& options, std::string_view folder) {
  std::string path = joinPath(options.OutputDir, folder);
  if (auto made = makeDirectories(path); !made) return Error{made.error()};
  return path;
}

}  // namespace

Status makeDirectories(const std::string& path) {
  if (isDirectory(path)) return Status::Ok();
  std::string parent = pathDir(path);
  // The parent != path test stops the recursion when pathDir answers the path itself.
  if (!parent.empty() && parent != path) {
    if (auto made = makeDirectories(parent); !made) return made;
  }
  // An EEXIST failure is accepted only if the path is now a directory, for example one created
  // between the isDirectory check and mkdir. An existing plain file still fails.
  if (::mkdir(path.c_str(), 0755) != 0 && !(errno == EEXIST && isDirectory(path))) return systemError("mkdir", path);
  return Status::Ok();
}

const std::string& playworksSource::sanitized() const {
  // m_sanitized is mutable so that this const accessor can fill the cache on its first call.
  if (!m_sanitized) m_sanitized = sanitizePlayworksHTML(m_bytes);
  return *m_sanitized;
}

Result<std::string> convertPlayworksNetwork(const playworksSource& source, const std::string& code,
                                            const playworksConvertOptions& options) {
  // The code is checked before anything else, so an unknown network creates no folder and no file.
  if (!playworksIsSupportedNetwork(code)) return Error{"unsupported Playworks target network: " + code};
  // The network's own copy, with room for the scripts the rewrite puts in.
  std::string copy;
  // Reserving first lets the copy hold kEditHeadroom of extra capacity for the inserted scripts.
  copy.reserve(source.sanitized().size() + kEditHeadroom);
  copy = source.sanitized();
  std::string page = transformSanitizedPlayworksHTML(std::move(copy), code);
  std::string base = playworksOutputBaseName(options.SourcePath, options.BaseName);
  auto folder = outputFolder(options, playworksNetworkOutputFolder(code));
  if (!folder) return folder;
  if (playworksNeedsZip(code)) {
    std::string path = joinPath(*folder, base + "_" + code + ".zip");
    if (auto written = createSingleFileZip(page, "index.html", path); !written) return Error{written.error()};
    return path;
  }
  std::string path = joinPath(*folder, base + "_" + code + ".html");
  if (auto written = writeFile(path, page); !written) return Error{written.error()};
  return path;
}

Result<std::string> copyPlayworksUnityInput(std::string_view source, const playworksConvertOptions& options) {
  auto folder = outputFolder(options, "Unity");
  if (!folder) return folder;
  std::string path = joinPath(*folder, playworksOutputBaseName(options.SourcePath, options.BaseName) + "_un.html");
  if (auto written = writeFile(path, source); !written) return Error{written.error()};
  return path;
}
