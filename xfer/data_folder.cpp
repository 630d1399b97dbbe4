/*
 * Loads a BRELO data folder into memory for the commands. ReadFolder comes first: it takes a
 * snapshot of the folder and refuses one with a change under way unless the caller allows it.
 * ReadDataSet then works from that snapshot alone, checks the file sizes, sorts the children
 * through a Roster and copies them into a DataSet with the history and the provider. ChildrenNamed
 * searches the result. What stops the reading is thrown as a DataFileError carrying the file and
 * an error number.
 */
#include "xfer/data_folder.h"

#include <cstring>

#include "platform/dos_name.h"
#include "platform/run_error.h"
#include "records/child_file.h"
#include "records/roster.h"
#include "services/app_state.h"
#include "xfer/field_text.h"
#include "xfer/found_data_file.h"
#include "xfer/record_files.h"

namespace xfer {

namespace {

// Only a to z are raised, so accented letters must be typed in the case they are stored in.
// Trailing spaces go first, which lets a padded name equal a typed one.
std::string Upper(std::string_view text) {
  std::string out(TrimRight(text));
  for (char& ch : out) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  }
  return out;
}

}  // namespace

DataFileError::DataFileError(std::string file, int code, std::string what)
    : std::runtime_error(std::move(what)), file_(std::move(file)), code_(code) {}

std::string DataFileError::message() const {
  // Code 0 stands for an error without a number, and the text then leaves the number out.
  if (code_ == 0) return file_ + ": " + what();
  return file_ + ": error " + std::to_string(code_) + ": " + what();
}

platform::FolderSnapshot ReadFolder(const std::filesystem::path& dir,
                                    const platform::SnapshotSteps& steps, bool underWayAllowed) {
  // With an error_code the check does not throw by itself; a missing or unreachable folder just
  // gives false and gets the message below.
  std::error_code error;
  if (!std::filesystem::is_directory(dir, error)) {
    throw DataFileError(dir.string(), platform::err::PathNotFound,
                        "no such folder; name the BRELO data folder with -C DIR");
  }
  platform::Outcome<platform::FolderSnapshot> folder = platform::FolderSnapshot::Take(dir, steps);
  if (!folder) throw DataFileError(dir.string(), platform::err::AccessDenied, folder.message());
  // Files caught in the middle of a change may not fit together, so the snapshot is refused here,
  // before a caller can read records from it.
  if (folder->changeUnderWay() && !underWayAllowed) {
    throw DataFileError(dir.string(), platform::err::AccessDenied,
                        *folder->changeUnderWay() +
                            ", so its files may be half changed; try again in a moment, or "
                            "start brelo4 or any writing command of xfer4 there to finish it");
  }
  return std::move(*folder);
}

std::optional<std::vector<std::uint8_t>> ReadDataFile(const platform::FolderSnapshot& folder,
                                                      std::string_view dosName) {
  return ReadFoundDataFile(folder.filesNamed(dosName));
}

DataSet ReadDataSet(const platform::FolderSnapshot& folder, bool withArchive) {
  const std::filesystem::path& dir = folder.listing().dir();
  const auto childBytes = ReadDataFile(folder, records::kChildFileProbe);
  if (!childBytes) {
    throw DataFileError((dir / platform::DosShortName(records::kChildFileName)).string(),
                        platform::err::FileNotFound,
                        "no child file here; run xfer4 in the folder BRELO works in, or name "
                        "that folder with -C DIR");
  }
  // Checked before the division below, which would silently drop a partial last record. An empty
  // file passes and gives no children.
  if (childBytes->size() % records::kChildRecordSize != 0) {
    throw DataFileError(
        folder.file(records::kChildFileProbe)->path.string(), platform::err::ShortRead,
        "the file is not a whole number of " + std::to_string(records::kChildRecordSize) +
            "-byte records (" + std::to_string(childBytes->size()) +
            " bytes); run \"xfer4 check\" to see the damage and restore a backup");
  }

  // The roster sorts them exactly as brelo4 does, equal names included.
  records::Roster roster;
  const auto block = roster.newLoadBlock(childBytes->size() / records::kChildRecordSize);
  for (std::size_t i = 0; i < block.size(); ++i) {
    // Record i starts at i times the record size, so the third record (i = 2) starts two record
    // sizes into the file.
    std::memcpy(block[i].bytes().data(), childBytes->data() + i * records::kChildRecordSize,
                records::kChildRecordSize);
    roster.addLoaded(block[i]);
  }
  // Stays empty without withArchive, and also when the folder has no archive file: value_or then
  // gives back the empty list.
  std::vector<records::ChildRecord> archived;
  if (withArchive)
    archived = ReadChildRecords(folder, records::kArchiveFileName).value_or(archived);
  for (const records::ChildRecord& child : archived) roster.addRecord(child);
  // Sorting waits until the archived children are added too, so that they fall among the others by
  // name instead of standing at the end.
  roster.sort(records::Roster::kNameKey, true);

  DataSet data;
  data.children.reserve(roster.count());
  // The roster counts from 1, so the loop runs up to and including count().
  for (std::uint32_t i = 1; i <= roster.count(); ++i) data.children.push_back(roster.at(i));

  data.history = ReadHistory(folder);
  if (const auto provider = ReadDataFile(folder, services::kProviderFileName)) {
    const std::size_t size = records::ProviderRecord::kSize;
    if (provider->size() % size != 0) {
      throw DataFileError(folder.file(services::kProviderFileName)->path.string(),
                          platform::err::ShortRead,
                          "the file ends in a partial " + std::to_string(size) +
                              "-byte record; run \"xfer4 check\" and restore a backup");
    }
    // The last record is the one that counts: in a file of three, the copy starts two records in.
    // An empty file passes the check above but has no record to copy, and without this test the
    // start would lie before the buffer; the provider then stays as constructed.
    if (provider->size() >= size) {
      std::memcpy(data.provider.bytes().data(), provider->data() + provider->size() - size, size);
    }
  }
  return data;
}

bool NamedAs(const records::ChildRecord& child, std::string_view name) {
  // Compared in UTF-8: the name typed on the command line is UTF-8, the record's CP437.
  return Upper(Utf8(StoredText(child.bytes(), records::child::childName))) == Upper(name);
}

// Several children may share a name, and all of them are returned in the order of data.children.
// The pointers lead into that vector, so data must outlive them and keep its children unchanged.
// No match gives an empty list.
std::vector<const records::ChildRecord*> ChildrenNamed(const DataSet& data, std::string_view name) {
  std::vector<const records::ChildRecord*> found;
  for (const records::ChildRecord& child : data.children) {
    if (NamedAs(child, name)) {
      found.push_back(&child);
    }
  }
  return found;
}

}  // namespace xfer
