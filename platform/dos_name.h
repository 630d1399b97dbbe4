// File names as the program uses them: a name in the code may be longer than 8.3
// ("Breloinfo.400"); it stands for its 8.3 upper-case form ("BRELOINF.400"), and an entry
// of the folder is that file only when its whole name matches that form without regard to
// case. "Breloinf (copy).400" or "BRELOINF.400.bak" are other files.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/outcome.h"

namespace platform {

// The text with its ASCII letters in upper case, every other byte as it is.
std::string AsciiUpper(std::string_view text);

// The 8.3 upper-case form of a name: "Breloinfo.400" -> "BRELOINF.400".
std::string DosShortName(std::string_view name);

// Reads the names of every entry of a folder into `names`: 0, or the errno that stopped
// the reading (then `names` is not to be used). A test passes one that fails.
using FolderReader =
    std::function<int(const std::filesystem::path& dir, std::vector<std::string>& names)>;
int ReadFolderNames(const std::filesystem::path& dir, std::vector<std::string>& names);

// The entries of a folder read once, for many look-ups, as long as nothing adds, removes
// or renames an entry they look for meanwhile. A folder that cannot be read whole is a
// failure, never an empty folder: what is not seen would be created again or lost.
class DosFolderListing {
 public:
  static Outcome<DosFolderListing> Read(const std::filesystem::path& dir,
                                        const FolderReader& reader = ReadFolderNames);

  // Every entry (of any kind, like a directory search admitting every attribute) whose
  // whole name is `name`'s short name without regard to case, in byte order.
  std::vector<std::filesystem::path> findAll(std::string_view name) const;
  // The entry `name` names, if there is one. Of several spellings, the one written as the
  // short name is taken, otherwise the first by byte order.
  std::optional<std::filesystem::path> find(std::string_view name) const;
  // The path to open: the existing entry if found, otherwise dir / DosShortName(name), the
  // one spelling used when creating.
  std::filesystem::path path(std::string_view name) const;
  // Every entry's name, in byte order.
  std::vector<std::string> names() const;

  const std::filesystem::path& dir() const { return dir_; }

 private:
  struct Entry {
    std::string name;
    std::string upperName;
  };
  DosFolderListing(std::filesystem::path dir, std::vector<std::string> names);

  std::filesystem::path dir_;
  std::vector<Entry> entries_;
};

}  // namespace platform
