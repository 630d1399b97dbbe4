#include "services/folder_keeper.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/dos_name.h"
#include "platform/file_stamp.h"
#include "records/data_files.h"
#include "services/child_names.h"
#include "services/data_files.h"
#include "services/kept_files.h"
#include "services/record_save.h"
#include "services/services.h"

namespace services {

void FolderKeeper::open(AppState& state, const platform::DosFolderListing& folder) {
  OpenNotesFile(state, folder);
  childrenToLoad_ = OpenChildFile(state, folder);
  OpenProviderFile(state, folder);
  RefuseKeptFilesNotPlain(folder);
  // The attendance file is made empty when missing; when that fails, the first sign-in
  // says why.
  (void)records::AttendanceFile(state.dir).createWhenMissing();
}

void FolderKeeper::finishOpening(AppState& state) {
  if (std::exchange(childrenToLoad_, false)) LoadChildren(state);
}

void FolderKeeper::close(AppState& state) {
  state.childFile.closeChecked();
  state.providerFile.close();
  state.errors.check();
}

platform::Outcome<> FolderKeeper::refresh(AppState& state) {
  return state.childFile.finishWaitingChange();
}

// The office copy replaces the child file whole, so each reading sees one saved state, and
// a file of the same stamp as the one read last holds what the roster holds.
platform::Outcome<> FolderKeeper::readStored(AppState& state) {
  const auto folder = platform::DosFolderListing::Read(state.dir);
  const auto found = folder ? folder->find(records::kChildFileProbe) : std::nullopt;
  // Taken before the reading: a file replaced meanwhile is read again next time.
  const auto stamp = found ? platform::StampOf(*found) : std::nullopt;
  if (!stamp || stamp != childrenRead_) {
    childrenRead_.reset();
    const auto children = FileBytes(state.dir, records::kChildFileProbe, records::kChildRecordSize);
    if (!children) return children.failure();
    records::Roster roster;
    for (std::size_t at = 0; at < children->size(); at += records::kChildRecordSize) {
      records::ChildRecord child(records::ChildRecord::Unfilled{});
      std::copy_n(children->begin() + static_cast<std::ptrdiff_t>(at), records::kChildRecordSize,
                  child.bytes().begin());
      roster.addRecord(child);
    }
    roster.sort(records::Roster::kNameKey, true);
    state.roster = std::move(roster);
    childrenRead_ = stamp;
  }
  // A provider file that cannot be read leaves the provider as it was read before: the
  // door goes on with it.
  const auto provider = FileBytes(state.dir, records::kProviderFileName, 1);
  if (provider && provider->size() >= records::ProviderRecord::kSize) {
    std::copy_n(provider->end() - static_cast<std::ptrdiff_t>(records::ProviderRecord::kSize),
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
  return StoreEditedChild(state, previous);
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
