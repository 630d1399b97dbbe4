/*
 * Finds a folder's files by reducing the wanted name to its 8.3 upper-case form and comparing that
 * with each entry's whole name in upper case. Read takes the names once through a replaceable
 * reader, and the look-ups work on that stored list: path asks find, and find asks findAll. The
 * entries themselves are not shortened, so a longer file name does not match by its first eight
 * letters.
 */
#include "platform/dos_name.h"

#include <algorithm>
#include <cstring>
#include <system_error>
#include <utility>

namespace platform {

std::string AsciiUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string DosShortName(std::string_view name) {
  // The first dot splits the name: "notes.text" becomes "NOTES.TEX". A dot at the very end is kept
  // with nothing after it, as substr accepts a start equal to the length.
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return AsciiUpper(name.substr(0, 8));
  return AsciiUpper(name.substr(0, dot).substr(0, 8)) + "." + AsciiUpper(name.substr(dot + 1, 3));
}

int ReadFolderNames(const std::filesystem::path& dir, std::vector<std::string>& names) {
  names.clear();
  std::error_code ec;
  // An empty path stands for the current folder. Errors land in ec instead of being thrown; one
  // partway ends the loop and is returned, with names holding only part of the entries.
  std::filesystem::directory_iterator it(dir.empty() ? "." : dir, ec);
  for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
    names.push_back(it->path().filename().string());
  return ec ? ec.value() : 0;
}

Outcome<DosFolderListing> DosFolderListing::Read(const std::filesystem::path& dir,
                                                 const FolderReader& reader) {
  std::vector<std::string> names;
  if (const int e = reader(dir, names)) {
    return Failure{"the folder " + (dir.empty() ? std::string(".") : dir.string()) +
                   " could not be read (" + std::strerror(e) + ")"};
  }
  return DosFolderListing(dir, std::move(names));
}

DosFolderListing::DosFolderListing(std::filesystem::path dir, std::vector<std::string> names)
    : dir_(std::move(dir)) {
  entries_.reserve(names.size());
  for (std::string& entry : names) {
    // Made before the next line moves entry away.
    std::string upper = AsciiUpper(entry);
    entries_.push_back({std::move(entry), std::move(upper)});
  }
}

std::vector<std::string> DosFolderListing::names() const {
  std::vector<std::string> all;
  for (const Entry& entry : entries_) all.push_back(entry.name);
  std::sort(all.begin(), all.end());
  return all;
}

std::vector<std::filesystem::path> DosFolderListing::findAll(std::string_view name) const {
  const std::string wanted = DosShortName(name);
  std::vector<std::filesystem::path> found;
  for (const Entry& entry : entries_)
    if (entry.upperName == wanted) found.push_back(dir_ / entry.name);
  // A directory is read in no particular order; sorting makes the fallback to the first match in
  // find repeatable.
  std::sort(found.begin(), found.end());
  return found;
}

std::optional<std::filesystem::path> DosFolderListing::find(std::string_view name) const {
  const std::vector<std::filesystem::path> found = findAll(name);
  if (found.empty()) return std::nullopt;
  const std::string wanted = DosShortName(name);
  for (const std::filesystem::path& entry : found)
    if (entry.filename() == wanted) return entry;
  return found.front();
}

std::filesystem::path DosFolderListing::path(std::string_view name) const {
  if (auto found = find(name)) return *found;
  return dir_ / DosShortName(name);
}

}  // namespace platform
