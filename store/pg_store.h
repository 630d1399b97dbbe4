// The database store: BRELO's tables in a PostgreSQL database. Each change is one
// transaction; a child's row carries a version that every save compares and counts on, so
// a save over a child another workstation changed meanwhile is refused and overwrites
// nothing. A connection that broke is made again by the next call; the change in hand when
// it broke is not stored (the server rolls its transaction back).
#pragma once

#include <memory>
#include <string>

#include "store/data_store.h"
#include "store/pg_attendance.h"
#include "store/pg_connection.h"
#include "store/pg_ledger.h"

namespace store {

class PgStore : public DataStore {
 public:
  // Connects and readies the schema (upgrading an older one); refuses a database without
  // BRELO's tables or with a newer schema.
  // `program` names the connection, as PgConnection::Open says.
  static platform::Outcome<PgStore> Open(const std::string& conninfo,
                                         std::string_view program = PgConnection::kAnyProgram);

  platform::Outcome<std::vector<StoredChild>> children(Shelf shelf) override;
  // The mark is the reading's snapshot: the rows whose transaction it did not see follow it.
  platform::Outcome<ShelfChanges> changes(Shelf shelf, const std::string& since) override;
  // The same, a whole shelf's children each handed over as its row arrives.
  platform::Outcome<ShelfChanges> changes(Shelf shelf, const std::string& since,
                                          const ChildTaker& take) override;
  platform::Outcome<std::vector<StoredChild>> children(Shelf shelf,
                                                       std::span<const std::int64_t> keys) override;
  platform::Outcome<StoredChild> addChild(Shelf shelf, const records::ChildRecord& record) override;
  platform::Outcome<StoredChild> saveChild(const StoredChild& opened,
                                           const records::ChildRecord& changed,
                                           Change change) override;
  platform::Outcome<StoredChild> renameChild(const StoredChild& opened,
                                             const records::ChildRecord& changed) override;
  platform::Outcome<> removeChild(const StoredChild& opened) override;
  platform::Outcome<std::vector<records::HistoryRecord>> history() override;
  platform::Outcome<> appendHistory(std::span<const records::HistoryRecord> entries) override;
  platform::Outcome<records::ProviderRecord> provider() override;
  platform::Outcome<> saveProvider(const records::ProviderRecord& record) override;
  platform::Outcome<records::NotesRecord> notes() override;
  platform::Outcome<> saveNotes(const records::NotesRecord& record) override;
  records::AttendanceStore& attendance() override { return *attendance_; }
  records::LedgerStore& ledger() override { return *ledger_; }
  platform::Outcome<AccountsChanged> changeAccounts(const AccountsDecision& decide) override;
  void setPatience(Patience* patience) override { connection_->setPatience(patience); }
  platform::Outcome<StoreContents> contents() override;
  platform::Outcome<> replaceContents(const StoreContents& contents) override;

  // Whether the database holds no records at all (what copy-in needs without --replace).
  platform::Outcome<bool> empty();
  PgConnection& connection() { return *connection_; }

 private:
  explicit PgStore(PgConnection connection)
      : connection_(std::make_unique<PgConnection>(std::move(connection))),
        attendance_(std::make_unique<PgAttendance>(*connection_)),
        ledger_(std::make_unique<PgLedger>(*connection_)) {}
  // The compare-and-set update of a child's row and its payments, inside a transaction:
  // the row's new version.
  platform::Outcome<std::int64_t> updateChild(const StoredChild& opened,
                                              const records::ChildRecord& changed, Change change);

  // The child `opened` read, at the version it holds now when only its Balance Owed changed
  // since (the row held until the transaction ends).
  platform::Outcome<StoredChild> AsOpened(const StoredChild& opened);
  // Held apart, so that the attendance's hold on the connection survives a move.
  std::unique_ptr<PgConnection> connection_;
  std::unique_ptr<PgAttendance> attendance_;
  std::unique_ptr<PgLedger> ledger_;
};

}  // namespace store
