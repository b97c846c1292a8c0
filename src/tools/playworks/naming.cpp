/*
 * Derives output base names from paths, splitting at both separators by hand. A source name loses
 * its extension and then one trailing network suffix matched by a byte pattern. A user-given name
 * is trimmed, cut to its last element, and has its forbidden characters replaced; it falls back to
 * the source name when nothing is left.
 */
#include "tools/playworks/naming.h"

#include "tools/playworks/text_edit.h"

namespace {

// The suffix must end the name, so "Hero_un_al" loses only "_al".
const BytePattern kNetworkSuffix("network suffix", R"(_(?:un|al|is|fb|gg|ap|mo|vu|mtg|tt)$)");

bool isSeparator(char c) { return c == '/' || c == '\\'; }

std::string_view trimSpace(std::string_view text) {
  constexpr std::string_view space = " \t\n\v\f\r";
  size_t first = text.find_first_not_of(space);
  // Text made only of white space gives an empty view.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// The last path element; trailing separators are ignored.
std::string_view lastElement(std::string_view path) {
  while (!path.empty() && isSeparator(path.back())) path.remove_suffix(1);
  size_t cut = path.find_last_of("/\\");
  return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

// The text less its extension: from the last "." of its last element.
std::string_view withoutExtension(std::string_view path) {
  size_t dot = path.rfind('.');
  if (dot == std::string_view::npos) return path;
  size_t separator = path.find_last_of("/\\");
  // A dot inside a directory, as in "v1.2/Hero", is not an extension.
  if (separator != std::string_view::npos && separator > dot) return path;
  return path.substr(0, dot);
}

}  // namespace

std::string playworksSourceBaseName(std::string_view path) {
  std::string_view name = withoutExtension(lastElement(path));
  // "C:\a.b\Hero_al.html" becomes "Hero_al.html", then "Hero_al", then "Hero".
  if (auto suffix = findMatch(name, kNetworkSuffix)) name = name.substr(0, suffix->begin);
  return std::string(name);
}

std::string playworksOutputBaseName(std::string_view sourcePath, std::string_view baseName) {
  std::string_view given = trimSpace(baseName);
  if (given.empty()) return playworksSourceBaseName(sourcePath);
  // The extension comes off before the last element is taken: "out/Hero.v2" becomes "out/Hero" and
  // then "Hero".
  std::string name(lastElement(withoutExtension(given)));
  for (char& c : name) {
    if (std::string_view("\"*/:<>?\\|").find(c) != std::string_view::npos) c = '_';
  }
  // A second trim handles spaces left by the path cut: " a / b" gives " b" and then "b". A name
  // made only of "?" becomes "_", not empty.
  std::string_view trimmed = trimSpace(name);
  if (trimmed.empty()) return playworksSourceBaseName(sourcePath);
  return std::string(trimmed);
}
