/*
 * Builds zenity argument lists apart from running them, runs a list through runProcess and turns
 * its standard output into paths. A cancelled or failed dialog gives empty output, which becomes
 * an empty list from PickFiles and an empty string from the other two. Each path is trimmed, so
 * the newline that ends zenity's output is dropped.
 */
#include "platform/linux/dialogs_zenity.h"

#include "platform/linux/process.h"

namespace {

// Empty or all-whitespace input gives an empty string.
std::string trim(const std::string& s) {
  auto first = s.find_first_not_of(" \t\r\n\v\f");
  if (first == std::string::npos) return "";
  auto last = s.find_last_not_of(" \t\r\n\v\f");
  return s.substr(first, last - first + 1);
}

// No filters gives one catch-all filter; otherwise one argument each, so {"Images", {"png",
// "jpg"}} becomes "--file-filter=Images | *.png *.jpg".
void addFilters(std::vector<std::string>& args, const std::vector<fileFilter>& filters) {
  if (filters.empty()) {
    args.push_back("--file-filter=All files | *");
    return;
  }
  for (const auto& f : filters) {
    std::string arg = "--file-filter=" + f.FilterName + " |";
    for (const auto& ext : f.Extensions) arg += " *." + ext;
    args.push_back(arg);
  }
}

// zenity opens a folder given as "DIR/"; the trailing slash keeps it from
// being taken as a file name.
std::string folderArg(const std::string& dir) { return dir.empty() || dir.back() == '/' ? dir : dir + "/"; }

// Empty output for a helper that cannot start or exits non-zero (cancelled).
std::string run(const std::vector<std::string>& args) {
  auto result = runProcess(args);
  if (!result || result->exitStatus != 0) return "";
  return result->out;
}

}  // namespace

std::vector<std::string> zenityPickFilesArgs(const std::string& title, const std::vector<fileFilter>& filters,
                                             bool multiple, const std::string& initialDir) {
  std::vector<std::string> args = {"zenity", "--file-selection", "--title=" + title};
  if (multiple) {
    args.push_back("--multiple");
    // A newline separator lets parseDialogPaths split several choices the same way it reads one.
    args.push_back("--separator=\n");
  }
  if (!initialDir.empty()) args.push_back("--filename=" + folderArg(initialDir));
  addFilters(args, filters);
  return args;
}

std::vector<std::string> zenitySaveFileArgs(const std::string& title, const std::string& proposedName,
                                            const std::vector<fileFilter>& filters, const std::string& initialDir) {
  std::vector<std::string> args = {"zenity", "--file-selection", "--save", "--confirm-overwrite", "--title=" + title};
  // With a folder the proposed name goes after it, so "/tmp" and "ad.zip" give "/tmp/ad.zip";
  // without one the name stands alone.
  args.push_back("--filename=" + (initialDir.empty() ? proposedName : folderArg(initialDir) + proposedName));
  addFilters(args, filters);
  return args;
}

std::vector<std::string> zenityPickFolderArgs(const std::string& title, const std::string& initialDir) {
  std::vector<std::string> args = {"zenity", "--file-selection", "--directory", "--title=" + title};
  if (!initialDir.empty()) args.push_back("--filename=" + folderArg(initialDir));
  return args;
}

std::vector<std::string> parseDialogPaths(const std::string& output) {
  std::vector<std::string> paths;
  size_t start = 0;
  // The <= lets the last line be read without a trailing newline: "a\nb" gives "a" and "b", and
  // for "a\n" the empty piece after the newline is dropped.
  while (start <= output.size()) {
    size_t end = output.find('\n', start);
    if (end == std::string::npos) end = output.size();
    std::string piece = trim(output.substr(start, end - start));
    if (!piece.empty()) paths.push_back(piece);
    start = end + 1;
  }
  return paths;
}

std::vector<std::string> ZenityDialogs::PickFiles(const std::string& title, const std::vector<fileFilter>& filters,
                                                  bool multiple, const std::string& initialDir) {
  return parseDialogPaths(run(zenityPickFilesArgs(title, filters, multiple, initialDir)));
}

std::string ZenityDialogs::PickSaveFile(const std::string& title, const std::string& proposedName,
                                        const std::vector<fileFilter>& filters, const std::string& initialDir) {
  return trim(run(zenitySaveFileArgs(title, proposedName, filters, initialDir)));
}

std::string ZenityDialogs::PickFolder(const std::string& title, const std::string& initialDir) {
  return trim(run(zenityPickFolderArgs(title, initialDir)));
}
