// The accounts' change with the children it touches: one transaction, the ledger's, which
// takes the accounts' tables first and then saves each child against the version it was
// opened at, so that a refusal or a failure anywhere stores nothing of it.
#include "records/ledger_store.h"
#include "store/pg_rows.h"
#include "store/pg_store.h"

namespace store {

platform::Outcome<AccountsChanged> PgStore::changeAccounts(const AccountsDecision& decide) {
  AccountsChanged changed;
  auto made =
      ledger_->change([&](const ledger::Ledger& now) -> platform::Outcome<records::LedgerChange> {
        changed = {};
        auto change = decide(now);
        if (!change) return change.failure();
        for (const auto& [opened, record] : change->children) {
          auto version = updateChild(opened, record, Change::Invoice);
          if (!version) return version.failure();
          changed.children.push_back({opened.shelf, opened.key, *version, record});
        }
        for (const records::HistoryRecord& entry : change->history) {
          if (auto inserted = InsertHistory(*connection_, entry); !inserted)
            return inserted.failure();
        }
        return records::LedgerChange{std::move(change->entries), std::move(change->families)};
      });
  if (!made) return made.failure();
  changed.entries = std::move(*made);
  return changed;
}

}  // namespace store
