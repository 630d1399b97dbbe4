// File names as the program uses them: a name in the code may be longer than 8.3
// ("Breloinfo.400"); it stands for its 8.3 upper-case form ("BRELOINF.400"), and an entry
// of the folder is that file only when its whole name matches that form without regard to
// case. "Breloinf (copy).400" or "BRELOINF.400.bak" are other files.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The 8.3 upper-case form of a name: "Breloinfo.400" -> "BRELOINF.400".
std::string DosShortName(std::string_view name);

// Every entry of `dir` (of any kind, like a directory search admitting every attribute)
// whose whole name is `name`'s short name without regard to case, in byte order.
std::vector<std::filesystem::path> FindDosFiles(const std::filesystem::path& dir,
                                                std::string_view name);

// The entry of `dir` that `name` names, if there is one. Of several spellings, the one
// written as the short name is taken, otherwise the first by byte order.
std::optional<std::filesystem::path> FindDosFile(const std::filesystem::path& dir,
                                                 std::string_view name);

// The path to open: the existing entry if found, otherwise `dir` / DosShortName(name),
// the one spelling used when creating.
std::filesystem::path DosPath(const std::filesystem::path& dir, std::string_view name);

// The entries of `dir` read once, for many look-ups that each answer as the functions above
// would, as long as nothing adds, removes or renames an entry they look for meanwhile.
class DosFolderListing {
 public:
  explicit DosFolderListing(std::filesystem::path dir);

  std::vector<std::filesystem::path> findAll(std::string_view name) const;  // as FindDosFiles
  std::optional<std::filesystem::path> find(std::string_view name) const;   // as FindDosFile
  std::filesystem::path path(std::string_view name) const;                  // as DosPath

 private:
  struct Entry {
    std::string name;
    std::string upperName;
  };
  std::filesystem::path dir_;
  std::vector<Entry> entries_;
};

}  // namespace platform
