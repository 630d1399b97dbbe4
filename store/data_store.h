// The store seam: the data both programs read and change, whichever store holds it. The
// folder store keeps the data files of a folder; the database store a PostgreSQL database.
// A caller reads children fresh at each command and saves a child against the version it
// opened, so a change another workstation made meanwhile is never overwritten.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/dos_name.h"
#include "platform/outcome.h"
#include "records/attendance_record.h"
#include "records/attendance_store.h"
#include "records/child_record.h"
#include "records/ledger_record.h"
#include "records/ledger_store.h"
#include "records/payment_history.h"
#include "records/small_records.h"
#include "store/patience.h"

namespace store {

// The child file's children, or the archive's.
enum class Shelf { Roster, Archive };

// What a save of a child is, for the words of its refusal when the child changed
// meanwhile: an invoice has to be opened again, its past due being stale.
enum class Change { Edit, Invoice };

// A child as read: where it is and the version it was read at.
struct StoredChild {
  Shelf shelf = Shelf::Roster;
  std::int64_t key = 0;      // names the child within the store
  std::int64_t version = 0;  // changes with every save of the child
  records::ChildRecord record;
};

// A child's key and the version it was read at.
struct ChildVersion {
  std::int64_t key = 0;
  std::int64_t version = 0;
  bool operator==(const ChildVersion&) const = default;
};

// What changed since a reading (see DataStore::changes).
struct ShelfChanges {
  // Every child stored since, on whichever shelf it is now; with `whole`, every child of the
  // shelf asked for, in the shelf's order, and those not among them are gone.
  std::vector<StoredChild> stored;
  std::vector<std::int64_t> removed;  // the keys of children removed since
  bool whole = false;
  std::string mark;  // what the next call is given to ask for what changed after this one
};

// Every record of the data files, in file order, for copying a whole store into another.
struct StoreContents {
  std::vector<records::ChildRecord> children;
  std::vector<records::ChildRecord> archived;
  std::vector<records::HistoryRecord> history;
  std::vector<records::ProviderRecord> providers;    // the provider file's records
  std::vector<records::NotesRecord> notes;           // the notes file's records
  std::vector<records::AttendanceBytes> attendance;  // the attendance file's records
  std::vector<records::FamilyBytes> families;        // the accounts' families
  // The accounts' entries, a billed entry's detail record after its entry's record.
  std::vector<records::EntryBytes> entries;
  std::vector<records::BillingBytes> billing = {};  // the billing setup's records
  bool operator==(const StoreContents&) const = default;
};

// A change of the accounts that children's records take part in (an invoice's payment slot,
// a Balance Owed kept equal to the child's part): entries appended (an entry numbered
// ledger::Entry::kNew is given the next number), children saved each against the version
// it was opened at, entries appended to the payment history, the families in place of
// those there, and the billing setup in place of the one there (a change holds entries,
// families or the setup, one of them).
struct AccountsChange {
  std::vector<ledger::Entry> entries;
  std::optional<std::vector<ledger::Family>> families;
  std::vector<std::pair<StoredChild, records::ChildRecord>> children;  // opened, changed
  std::vector<records::HistoryRecord> history;
  // The Balance Owed of the child file's child of each name (its name key) set to the
  // amount, on its record as it is when the change is made, after `children`: no version
  // is asked for, so that a payment is not refused for an invoice of the family stored
  // meanwhile.
  std::vector<std::pair<std::string, ledger::Money>> owed;
  std::optional<ledger::BillingSetup> setup = std::nullopt;
};
// What it wrote: the entries with their numbers, the children as now stored (those of
// `children`, then those whose Balance Owed changed).
struct AccountsChanged {
  std::vector<ledger::Entry> entries;
  std::vector<StoredChild> children;
};
using AccountsDecision =
    std::function<platform::Outcome<AccountsChange>(const ledger::Ledger& now)>;

// Which record of a file of small records the programs read and save in place.
enum class KeptRecord { First, Last };
inline constexpr KeptRecord kProviderKept = KeptRecord::Last;
inline constexpr KeptRecord kNotesKept = KeptRecord::First;

// Each child a reading hands over in turn (see DataStore::changes), with whether the reading
// is of the whole shelf.
using ChildTaker = std::function<void(bool whole, StoredChild&& child)>;

// What the user is to be told of a change the store kept: a save the disk did not confirm,
// or a change of several files left to be finished (then `finished` is false).
struct StoreNote {
  std::string text;
  bool finished = true;
};

class DataStore {
 public:
  virtual ~DataStore() = default;

  // At the start of the office copy, before its first frame: what the store opens and reads
  // before any command, `folder` being a reading of the data folder taken before. A failure
  // that ends the run is a platform::RunError.
  virtual void open(const platform::DosFolderListing&) {}
  // Right after the first frame: what the start reads that the menu need not wait for.
  virtual void finishOpening() {}
  // At the office copy's end, once the last change is kept or given up.
  virtual void close() {}

  virtual platform::Outcome<std::vector<StoredChild>> children(Shelf shelf) = 0;
  // The children of those keys that are on the shelf, in the shelf's order.
  virtual platform::Outcome<std::vector<StoredChild>> children(
      Shelf shelf, std::span<const std::int64_t> keys) = 0;
  // What changed since the reading that gave `since` (empty: since none, every child of the
  // shelf), read at one moment.
  virtual platform::Outcome<ShelfChanges> changes(Shelf shelf, const std::string& since) = 0;
  // The same, each child stored since handed to `take` in turn instead of gathered in the
  // result's `stored`, so that a whole shelf is not held twice.
  virtual platform::Outcome<ShelfChanges> changes(Shelf shelf, const std::string& since,
                                                  const ChildTaker& take) {
    auto read = changes(shelf, since);
    if (!read) return read.failure();
    for (StoredChild& child : read->stored) take(read->whole, std::move(child));
    read->stored = {};
    return read;
  }
  // Adds the child after the shelf's last one.
  virtual platform::Outcome<StoredChild> addChild(Shelf shelf,
                                                  const records::ChildRecord& record) = 0;
  // Stores `changed` in place of the child `opened` read, all of it in one step (an
  // invoice's payment entry, balance and paid-to-date together). Refused, storing nothing,
  // when the child was changed or removed since `opened` was read.
  virtual platform::Outcome<StoredChild> saveChild(const StoredChild& opened,
                                                   const records::ChildRecord& changed,
                                                   Change change) = 0;
  // The same for an edit that renamed the child: the payment history's entries, the visits,
  // the family and the accounts' entries under the old name follow it (see child_rename.h),
  // in the same step as the child.
  virtual platform::Outcome<StoredChild> renameChild(const StoredChild& opened,
                                                     const records::ChildRecord& changed) = 0;
  // Removes the child `opened` read; refused when it changed since.
  virtual platform::Outcome<> removeChild(const StoredChild& opened) = 0;

  virtual platform::Outcome<std::vector<records::HistoryRecord>> history() = 0;
  virtual platform::Outcome<> appendHistory(std::span<const records::HistoryRecord> entries) = 0;

  // The provider's record (the provider file's last one, as brelo4 reads every record in turn
  // and keeps the last; blank when there is none), and its save in that record's place.
  virtual platform::Outcome<records::ProviderRecord> provider() = 0;
  virtual platform::Outcome<> saveProvider(const records::ProviderRecord& record) = 0;
  // The invoice notes likewise, from the notes file's first record, the one brelo4 reads.
  virtual platform::Outcome<records::NotesRecord> notes() = 0;
  virtual platform::Outcome<> saveNotes(const records::NotesRecord& record) = 0;

  // The visits, through the seam the door and the attendance reports use.
  virtual records::AttendanceStore& attendance() = 0;
  // The family accounts, through their own seam.
  virtual records::LedgerStore& ledger() = 0;
  // Decides on the ledger as it stands, with the accounts held meanwhile, and makes the
  // change all of it or none of it; a child changed since it was opened refuses it whole.
  virtual platform::Outcome<AccountsChanged> changeAccounts(const AccountsDecision& decide) = 0;

  // A change of the children the store took but could not put on disk (a full disk): why,
  // while it waits for saveAgain() or giveUpUnsaved(). A store whose changes are whole or
  // refused has none.
  virtual std::optional<platform::Failure> unsaved() const { return std::nullopt; }
  virtual platform::Outcome<> saveAgain() { return {}; }
  // The children then read as they are stored, without the change.
  virtual void giveUpUnsaved() {}
  // What the user is to be told of the last change, once.
  virtual std::optional<StoreNote> takeNote() { return std::nullopt; }

  // Who is asked while the store's server keeps a call waiting (a database's; the folder's
  // files never keep one waiting). Nobody, so the call waits on, unless set.
  virtual void setPatience(Patience*) {}

  virtual platform::Outcome<StoreContents> contents() = 0;
  // Puts `contents` in place of everything the store holds, in one step.
  virtual platform::Outcome<> replaceContents(const StoreContents& contents) = 0;
};

}  // namespace store
