// The accounts in the database's tables family, family_child and ledger_entry: each change
// is one transaction that takes the tables for itself (readers go on), decides on the
// ledger as it is and inserts its rows, so that two workstations reversing one entry at
// once are taken one after the other. The ledger read is kept: a later reading takes only
// the rows inserted since, by entry number, unless the rows were put back meanwhile (a
// restore), which the row version of the last entry read tells.
#pragma once

#include <span>

#include "records/ledger_record.h"
#include "records/ledger_store.h"
#include "store/pg_columns.h"
#include "store/pg_connection.h"

namespace store {

class PgLedger : public records::LedgerStore {
 public:
  // The connection stays the caller's and must outlive this.
  explicit PgLedger(PgConnection& connection) : connection_(connection) {}

  platform::Outcome<ledger::Ledger> read() override;
  platform::Outcome<std::vector<ledger::Entry>> change(const Decision& decide) override;
  // Inside the caller's transaction: the child named `from` is `to` in its family and its
  // entries. The last entry's row is written again too, so that every kept ledger (this
  // one's and other workstations') reads the entries again.
  platform::Outcome<> renameChildInTransaction(const std::string& from, const std::string& to);

 private:
  PgConnection& connection_;
  ledger::Ledger kept_;
  std::string lastVersion_;  // the row version of kept_'s last entry
  // Brings what was read up to the tables as they are now.
  platform::Outcome<> catchUp();
};

// An entry's columns as its ledger_entry row holds them, all but the key `entry` (the record's
// bytes and its detail record's last).
PgColumns EntryColumns(const ledger::Entry& entry);
// The entry of a row's record and detail record (empty for an entry that bills nothing);
// none when they hold no entry, or the detail the record asks for is missing or stray.
std::optional<ledger::Entry> EntryOfRow(std::span<const std::uint8_t> record,
                                        std::span<const std::uint8_t> detail);

// The accounts' records into tables that hold none, each table with one COPY, inside the
// caller's transaction (a whole copy of a store).
platform::Outcome<> CopyLedgerRowsIn(PgConnection& connection,
                                     std::span<const records::FamilyBytes> families,
                                     std::span<const records::EntryBytes> entries);
// Puts the accounts' records in place of the tables' rows, inside the caller's transaction (a
// restore).
platform::Outcome<> ReplaceLedgerRows(PgConnection& connection,
                                      std::span<const records::FamilyBytes> families,
                                      std::span<const records::EntryBytes> entries);

}  // namespace store
