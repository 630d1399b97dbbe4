#include "services/folder_keeper.h"

#include <algorithm>
#include <string>

#include "platform/file_io.h"
#include "platform/plain_file.h"
#include "records/data_files.h"
#include "services/child_names.h"
#include "services/data_files.h"
#include "services/kept_files.h"
#include "services/record_save.h"
#include "services/services.h"

namespace services {

namespace {

// The whole file's bytes, none when it is not there.
platform::Outcome<std::optional<std::string>> FileBytes(const platform::DosFolderListing& folder,
                                                        const char* name) {
  const auto path = folder.find(name);
  if (!path) return std::optional<std::string>();
  platform::OpenedFile opened = platform::OpenPlainFile(*path);
  if (opened.state != platform::OpenedFile::Opened)
    return platform::Failure{path->filename().string() + " " + opened.problem()};
  std::string bytes;
  if (const int error = platform::ReadToEnd(opened.fd, bytes); error != 0)
    return platform::Failure{path->filename().string() + " cannot be read"};
  return std::optional<std::string>(std::move(bytes));
}

}  // namespace

void FolderKeeper::open(AppState& state, const platform::DosFolderListing& folder) {
  OpenNotesFile(state, folder);
  OpenChildFile(state, folder);
  OpenProviderFile(state, folder);
  RefuseKeptFilesNotPlain(folder);
  // The attendance file is made empty when missing; when that fails, the first sign-in
  // says why.
  (void)records::AttendanceFile(state.dir).createWhenMissing();
}

void FolderKeeper::close(AppState& state) {
  state.childFile.closeChecked();
  state.providerFile.close();
  state.errors.check();
}

// The office copy replaces the child file whole, so each reading sees one saved state.
platform::Outcome<> FolderKeeper::readStored(AppState& state) {
  const auto folder = platform::DosFolderListing::Read(state.dir);
  if (!folder) return folder.failure();
  const auto children = FileBytes(*folder, records::kChildFileProbe);
  if (!children) return children.failure();
  records::Roster roster;
  if (*children) {
    const std::string& bytes = **children;
    if (bytes.size() % records::kChildRecordSize != 0)
      return platform::Failure{"the child file ends in a partial record"};
    for (std::size_t at = 0; at < bytes.size(); at += records::kChildRecordSize) {
      records::ChildRecord child(records::ChildRecord::Unfilled{});
      std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), records::kChildRecordSize,
                  child.bytes().begin());
      roster.addRecord(child);
    }
    roster.sort(records::Roster::kNameKey, true);
  }
  state.roster = std::move(roster);
  const auto provider = FileBytes(*folder, records::kProviderFileName);
  if (provider && *provider && (*provider)->size() >= records::ProviderRecord::kSize) {
    const std::string& bytes = **provider;
    std::copy_n(bytes.end() - static_cast<std::ptrdiff_t>(records::ProviderRecord::kSize),
                records::ProviderRecord::kSize, state.provider.bytes().begin());
  }
  return {};
}

platform::Outcome<std::vector<records::ChildRecord>> FolderKeeper::archive(AppState& state) {
  return ReadArchive(state.dir);
}

platform::Outcome<std::vector<records::HistoryRecord>> FolderKeeper::history(AppState& state) {
  return ReadHistory(state.dir);
}

bool FolderKeeper::storeAdded(AppState& state) {
  state.roster.addRecord(state.currentChild);
  state.roster.sort(records::Roster::kNameKey, true);
  return SaveRoster(state);
}

bool FolderKeeper::storeEdited(AppState& state, const records::ChildRecord& previous) {
  if (!StoreEditedChild(state, previous)) return false;
  RenameVisitsAlong(state, previous);
  return true;
}

// When the save fails, the user may try it again, give the payment up, or keep it for a
// later save, unprinted.
bool FolderKeeper::storePayment(AppState& state) {
  if (SaveRoster(state)) return true;
  switch (SettleUnsavedChildren(state, UnsavedMoment::BeforeChange)) {
    case Settlement::OnDisk:
      return true;
    case Settlement::GivenUp:
      state.printer.noteUndelivered("The payment was not recorded and the invoice not printed");
      return false;
    case Settlement::Kept:
      state.printer.noteUndelivered("Not printed: the payment is not saved yet");
      return false;
  }
  return false;
}

platform::Outcome<> FolderKeeper::storeProvider(AppState& state,
                                                std::span<const std::uint8_t> record) {
  return SaveRecord(state.providerFile, store::kProviderKept, record);
}

platform::Outcome<> FolderKeeper::storeNotes(AppState& state,
                                             std::span<const std::uint8_t> record) {
  return SaveRecord(state.notesFile, store::kNotesKept, record);
}

records::AttendanceStore& FolderKeeper::attendance(AppState& state) {
  return attendance_.emplace(state.dir);
}

}  // namespace services
