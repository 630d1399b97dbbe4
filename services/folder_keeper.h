// The data folder's files as the keeper of the commands' data: this program holds the
// folder for itself, keeps the children in memory and rewrites the child file from them.
#pragma once

#include <filesystem>
#include <optional>

#include "platform/file_stamp.h"
#include "platform/replace_together.h"
#include "records/attendance_file.h"
#include "records/ledger_file.h"
#include "services/data_keeper.h"

namespace services {

class FolderKeeper : public DataKeeper {
 public:
  // `steps` are those of a change of several files (a test makes one fail).
  explicit FolderKeeper(platform::ChangeSteps steps = platform::SystemSteps())
      : steps_(std::move(steps)) {}

  // The child, provider and notes files, each made when missing, and the attendance file.
  void open(AppState& state, const platform::DosFolderListing& folder) override;
  // The children, whose file open() opened.
  void finishOpening(AppState& state) override;
  void close(AppState& state) override;
  // A change of several files that waits (a step of it failed once it was decided) is
  // finished first, so that no command sees a child renamed without its visits.
  platform::Outcome<> refresh(AppState& state) override;
  platform::Outcome<> readStored(AppState& state) override;
  platform::Outcome<std::vector<records::ChildRecord>> archive(AppState& state) override;
  platform::Outcome<std::vector<records::HistoryRecord>> history(AppState& state) override;
  bool storeAdded(AppState& state) override;
  bool storeEdited(AppState& state, const records::ChildRecord& previous) override;
  bool storePayment(AppState& state) override;
  platform::Outcome<> storeProvider(AppState& state, std::span<const std::uint8_t> record) override;
  platform::Outcome<> storeNotes(AppState& state, std::span<const std::uint8_t> record) override;
  platform::Outcome<std::vector<ledger::Entry>> changeAccounts(
      AppState& state, const RosterAccountsDecision& decide) override;
  records::AttendanceStore& attendance(AppState& state) override;
  records::LedgerStore& ledger(AppState& state) override;

 private:
  // A change with a payment slot or the payment history (an invoice): every file it changes
  // replaced together through the folder's change journal, with the entries file locked.
  platform::Outcome<std::vector<ledger::Entry>> changeTogether(
      AppState& state, const RosterAccountsDecision& decide);

  platform::ChangeSteps steps_;
  // Opened afresh for each use: another program may have written the file since.
  std::optional<records::AttendanceFile> attendance_;
  std::optional<records::LedgerFile> ledger_;
  bool childrenToLoad_ = false;
  std::optional<platform::FileStamp> childrenRead_;  // of the child file readStored read
};

}  // namespace services
