// Where the commands read the data and keep their changes: the data folder's files, which
// this program holds for itself, or a database that other workstations share. Commands,
// forms, billing, printing and the attendance screens go through this and never ask which
// it is; the program's start chooses.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "ledger/account.h"
#include "platform/dos_name.h"
#include "platform/outcome.h"
#include "records/attendance_store.h"
#include "records/child_record.h"
#include "records/ledger_store.h"
#include "records/payment_history.h"

namespace services {

struct AppState;

// A change of the accounts that children of the roster take part in: entries appended (an
// entry numbered ledger::Entry::kNew is given the next number), the roster's children at
// these nodes changed (each against the record it was read as), entries appended to the
// payment history, the families replaced, or the billing setup replaced.
struct RosterAccountsChange {
  std::vector<ledger::Entry> entries;
  std::vector<std::pair<std::uint32_t, records::ChildRecord>> children;  // roster node, record
  std::vector<records::HistoryRecord> history;
  std::optional<std::vector<ledger::Family>> families;
  // The Balance Owed of the roster's child of each name set to the amount, on the child as
  // it is stored when the change is made (see store::AccountsChange).
  std::vector<std::pair<std::string, ledger::Money>> owed;
  std::optional<ledger::BillingSetup> setup = std::nullopt;
};
using RosterAccountsDecision =
    std::function<platform::Outcome<RosterAccountsChange>(const ledger::Ledger& now)>;

class DataKeeper {
 public:
  virtual ~DataKeeper() = default;

  // At the start of the office copy, before its first frame: what is read before any
  // command runs. A failure that ends the run is a platform::RunError.
  virtual void open(AppState& state, const platform::DosFolderListing& folder) = 0;
  // Right after the first frame is shown, before the first key: what the start reads that
  // the menu need not wait for. A failure that ends the run is a platform::RunError.
  virtual void finishOpening(AppState&) {}
  // At its end, once the last change is kept or given up.
  virtual void close(AppState& state) = 0;
  // Before a command: what other workstations stored since is read into the state.
  virtual platform::Outcome<> refresh(AppState& state) = 0;
  // At the door: the children and the provider as the office last stored them.
  virtual platform::Outcome<> readStored(AppState& state) = 0;

  // The children who left and the payment history, for the checks of a child's name.
  virtual platform::Outcome<std::vector<records::ChildRecord>> archive(AppState& state) = 0;
  virtual platform::Outcome<std::vector<records::HistoryRecord>> history(AppState& state) = 0;

  // Each stores state.currentChild and tells the user in a box when it could not: true
  // when it is kept. A new child, added to the roster.
  virtual bool storeAdded(AppState& state) = 0;
  // An edit of the roster's current child, `previous` being the child as it was opened.
  virtual bool storeEdited(AppState& state, const records::ChildRecord& previous) = 0;
  // An invoice's payment, already in the roster's current child. When it is not kept, the
  // printer's note says why the invoice is not printed.
  virtual bool storePayment(AppState& state) = 0;
  // A change the store kept without having it on disk (state.unsavedChildren says why):
  // saved again, true when it is on disk now; or given up, the children then read again as
  // they are stored.
  virtual bool saveAgain(AppState& state) = 0;
  virtual void giveUpUnsaved(AppState& state) = 0;

  // The provider's and the notes form's records, in their place.
  virtual platform::Outcome<> storeProvider(AppState& state,
                                            std::span<const std::uint8_t> record) = 0;
  virtual platform::Outcome<> storeNotes(AppState& state, std::span<const std::uint8_t> record) = 0;

  // Decides on the ledger as it stands, the accounts held meanwhile, and keeps the change
  // whole or not at all; then the roster holds the children as stored. The entries written,
  // with their numbers; a failure keeps nothing and leaves the roster as it was.
  virtual platform::Outcome<std::vector<ledger::Entry>> changeAccounts(
      AppState& state, const RosterAccountsDecision& decide) = 0;

  // The visits, as they are now.
  virtual records::AttendanceStore& attendance(AppState& state) = 0;
  // The family accounts, through their own seam.
  virtual records::LedgerStore& ledger(AppState& state) = 0;
};

}  // namespace services
