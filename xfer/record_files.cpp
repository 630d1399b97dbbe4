/*
 * Reads whole files of fixed-size records from a folder snapshot into typed vectors, and flattens
 * such vectors back into bytes. Both readers turn a size that leaves part of a record over into
 * the same DataFileError, built by PartialRecord. The FileBytes overloads add no header or
 * separator, so the order of the vector is the order in the file.
 */
#include "xfer/record_files.h"

#include <cstring>

#include "platform/dos_name.h"
#include "platform/run_error.h"
#include "xfer/data_folder.h"

namespace xfer {

namespace {

DataFileError PartialRecord(const platform::FolderSnapshot& folder, std::string_view dosName,
                            std::size_t recordSize, std::size_t size) {
  return DataFileError(folder.listing().path(dosName).string(), platform::err::ShortRead,
                       "the file is not a whole number of " + std::to_string(recordSize) +
                           "-byte records (" + std::to_string(size) +
                           " bytes); run \"xfer4 check\" to see the damage and restore a backup");
}

}  // namespace

std::optional<std::vector<records::ChildRecord>> ReadChildRecords(
    const platform::FolderSnapshot& folder, std::string_view dosName) {
  const auto bytes = ReadDataFile(folder, dosName);
  if (!bytes) return std::nullopt;
  // A file of zero bytes passes this test and gives an empty vector, which callers can tell from
  // the nullopt of an absent file.
  if (bytes->size() % records::kChildRecordSize != 0)
    throw PartialRecord(folder, dosName, records::kChildRecordSize, bytes->size());
  std::vector<records::ChildRecord> children(bytes->size() / records::kChildRecordSize);
  // Record i starts at i times the record size; the division above leaves no remainder, so the
  // last copy ends exactly at the end of the bytes.
  for (std::size_t i = 0; i < children.size(); ++i)
    std::memcpy(children[i].bytes().data(), bytes->data() + i * records::kChildRecordSize,
                records::kChildRecordSize);
  return children;
}

std::vector<records::HistoryRecord> ReadHistory(const platform::FolderSnapshot& folder) {
  const auto bytes = ReadDataFile(folder, records::kHistoryFileName);
  if (!bytes) return {};
  auto history = records::HistoryRecordsOf(*bytes);
  if (!history)
    throw PartialRecord(folder, records::kHistoryFileName, records::kHistoryRecordSize,
                        bytes->size());
  // Moves the vector out of its wrapper instead of copying each record.
  return std::move(*history);
}

std::vector<std::uint8_t> FileBytes(std::span<const records::ChildRecord> children) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(children.size() * records::kChildRecordSize);
  for (const auto& child : children)
    bytes.insert(bytes.end(), child.bytes().begin(), child.bytes().end());
  return bytes;
}

std::vector<std::uint8_t> FileBytes(std::span<const records::HistoryRecord> history) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(history.size() * records::kHistoryRecordSize);
  for (const auto& record : history)
    bytes.insert(bytes.end(), record.bytes().begin(), record.bytes().end());
  return bytes;
}

}  // namespace xfer
