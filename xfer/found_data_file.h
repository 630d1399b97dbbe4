// The checks made on a data file once its name is found in the folder, before its bytes
// are taken: one spelling only, a plain file (never waited on when it is a FIFO or a
// device), of a size the machine's memory can hold.
#pragma once

#include <filesystem>
#include <optional>
#include <span>

#include "xfer/data_folder.h"

namespace xfer {

// Two or more entries of a folder spell one data file's name: which one is meant is a
// guess, so the file is not read (brelo4 refuses to start likewise).
class SpellingsError : public DataFileError {
 public:
  explicit SpellingsError(std::span<const std::filesystem::path> found);
};

// The data file whose entries (every spelling of its name found in its folder) are
// `found`, open for reading; nullopt when there is none. Throws SpellingsError for
// several, and DataFileError when the one entry cannot be opened as a data file.
std::optional<OpenedDataFile> OpenFoundDataFile(std::span<const std::filesystem::path> found);

}  // namespace xfer
