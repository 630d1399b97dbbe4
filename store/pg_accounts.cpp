// The accounts' change with the children it touches: one transaction, the ledger's, which
// takes the accounts' tables first and then saves each child against the version it was
// opened at (a Balance Owed kept meanwhile aside: it is worked out again now), so that a
// refusal or a failure anywhere stores nothing of it.
#include "records/child_names.h"
#include "records/ledger_store.h"
#include "store/owed_balance.h"
#include "store/pg_columns.h"
#include "store/pg_rows.h"
#include "store/pg_store.h"
#include "store/store_messages.h"

namespace store {

platform::Outcome<StoredChild> PgStore::AsOpened(const StoredChild& opened) {
  const PgValue id[] = {PgValue::Number(opened.key)};
  auto rows = connection_->run("SELECT version, record FROM child WHERE child_id = $1 FOR UPDATE",
                               id, PgResults::Binary);
  if (!rows.ok()) return ChangeFailure(rows.failure);
  if (rows.value->rows() == 0) return opened;  // the save says it was removed
  auto record = RecordFromRow<records::ChildRecord>(rows.value->binaryBytes(0, 1));
  if (!record) return record.failure();
  StoredChild now = opened;
  if (SameButBalanceOwed(*record, opened.record)) now.version = rows.value->number(0, 0);
  return now;
}

platform::Outcome<AccountsChanged> PgStore::changeAccounts(const AccountsDecision& decide) {
  AccountsChanged changed;
  auto made =
      ledger_->change([&](const ledger::Ledger& now) -> platform::Outcome<records::LedgerChange> {
        changed = {};
        auto change = decide(now);
        if (!change) return change.failure();
        for (const auto& [opened, record] : change->children) {
          auto stillOpened = AsOpened(opened);
          if (!stillOpened) return stillOpened.failure();
          auto version = updateChild(*stillOpened, record, Change::Invoice);
          if (!version) return version.failure();
          changed.children.push_back({opened.shelf, opened.key, *version, record});
        }
        for (const auto& [name, amount] : change->owed) {
          // The child's row as it is, held until the end of the transaction.
          records::ChildRecord named = records::ChildRecord::NewChild();
          named.setCut(records::child::childName, name);
          const PgValue values[] = {PgValue::Text(ShelfName(Shelf::Roster)),
                                    TextColumn(named.bytes(), records::child::childName)};
          auto rows = connection_->run(
              "SELECT child_id, version, record FROM child WHERE shelf = $1 AND child_name = $2 "
              "ORDER BY file_order FOR UPDATE",
              values, PgResults::Binary);
          if (!rows.ok()) return ChangeFailure(rows.failure);
          for (int row = 0; row < rows.value->rows(); ++row) {
            auto record = RecordFromRow<records::ChildRecord>(rows.value->binaryBytes(row, 2));
            if (!record) return record.failure();
            records::ChildRecord owing = *record;
            if (records::NameKey(owing) != name || !SetBalanceOwed(owing, amount)) continue;
            const StoredChild now{Shelf::Roster, rows.value->number(row, 0),
                                  rows.value->number(row, 1), *record};
            auto version = updateChild(now, owing, Change::Edit);
            if (!version) return version.failure();
            changed.children.push_back({Shelf::Roster, now.key, *version, owing});
          }
        }
        for (const records::HistoryRecord& entry : change->history) {
          if (auto inserted = InsertHistory(*connection_, entry); !inserted)
            return inserted.failure();
        }
        return records::LedgerChange{std::move(change->entries), std::move(change->families),
                                     std::move(change->setup)};
      });
  if (!made) return made.failure();
  changed.entries = std::move(*made);
  return changed;
}

}  // namespace store
