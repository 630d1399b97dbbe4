// Reading the data files of a folder for xfer4: opened read-only, never created, written
// or locked, so that it can run while brelo4 has the folder open. A file error gives
// brelo4's error number, the file and what to do.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/unique_fd.h"
#include "records/child_record.h"
#include "records/payment_history.h"
#include "records/small_records.h"

namespace xfer {

class DataFileError : public std::runtime_error {
 public:
  DataFileError(std::string file, int code, std::string what);
  const std::string& file() const { return file_; }
  int code() const { return code_; }
  // "FILE: error N: WHAT"
  std::string message() const;

 private:
  std::string file_;
  int code_;
};

// A data file of the folder open for reading, and its size as opened.
struct OpenedDataFile {
  platform::UniqueFd fd;
  std::string shown;  // its path, for messages
  std::size_t size = 0;
};

// The file of the folder found by its DOS name, opened; nullopt when there is none.
// Throws DataFileError when it is there but cannot be opened as a data file (see
// OpenFoundDataFile).
std::optional<OpenedDataFile> OpenDataFile(const std::filesystem::path& dir,
                                           std::string_view dosName);
// Reads the file's first `into.size()` bytes into `into`; throws DataFileError.
void ReadDataBytes(const OpenedDataFile& file, std::span<std::uint8_t> into);

// The bytes of a file of the folder, found by its DOS name; nullopt when there is none.
// Throws DataFileError when it is there but cannot be read.
std::optional<std::vector<std::uint8_t>> ReadDataFile(const std::filesystem::path& dir,
                                                      std::string_view dosName);

// What the commands that read children work on.
struct DataSet {
  std::vector<records::ChildRecord> children;   // in name order, as brelo4 sorts them
  records::ProviderRecord provider;             // the provider file's last record, or blank
  std::vector<records::HistoryRecord> history;  // payment entries closed by close-year
  // The positions in `history`, by the child's name and then in file order.
  std::vector<std::uint32_t> historyByName;
};

// Fills in data.historyByName from data.history.
void IndexHistory(DataSet& data);

// Reads the child file (required: a folder without one is not a BRELO folder) and the
// provider file. A child file that is not a whole number of records is refused with
// error 100, as brelo4 refuses it.
// With `withArchive`, the archived children are among the children too.
DataSet ReadDataSet(const std::filesystem::path& dir, bool withArchive = false);

// Whether the child's name is `name` (UTF-8) as the picker shows it: without regard to
// case and trailing spaces.
bool NamedAs(const records::ChildRecord& child, std::string_view name);

// The children of `data` whose name matches `name` as the picker shows it: without
// regard to case and trailing spaces.
std::vector<const records::ChildRecord*> ChildrenNamed(const DataSet& data, std::string_view name);

}  // namespace xfer
