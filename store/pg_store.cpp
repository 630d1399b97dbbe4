/*
 * Reads and changes the stored children, payment history, provider and invoice notes over one
 * PostgreSQL connection, and copies or replaces the database's contents as a whole. Open hands out
 * a store only after the schema has been made ready. Changes run inside InTransaction and pass
 * their results out through captured variables, since the transaction's own outcome carries no
 * value. Two users editing one child are kept apart by its version: a caller passes back the
 * StoredChild it read, and the write matches no row once that version has moved on. A rename goes
 * further and carries the new name through history, visits and ledger in one transaction.
 */
#include "store/pg_store.h"

#include <algorithm>

#include "records/child_names.h"
#include "store/child_rename.h"
#include "store/pg_columns.h"
#include "store/pg_copy.h"
#include "store/pg_read_all.h"
#include "store/pg_rows.h"
#include "store/pg_schema.h"
#include "store/pg_transaction.h"
#include "store/store_messages.h"

namespace store {

namespace {

// The history entries of a column of record bytes of a binary result, row by row.
platform::Outcome<std::vector<records::HistoryRecord>> HistoryOf(const PgResult& rows, int column) {
  std::vector<records::HistoryRecord> history;
  for (int row = 0; row < rows.rows(); ++row) {
    // One row that cannot be read fails the whole list, so a caller does not take a shortened
    // history for a complete one.
    auto entry = RecordFromRow<records::HistoryRecord>(rows.binaryBytes(row, column));
    if (!entry) return entry.failure();
    history.push_back(*entry);
  }
  return history;
}

// The children of rows of child_id, version and record.
platform::Outcome<std::vector<StoredChild>> ChildrenOf(const PgResult& rows, Shelf shelf) {
  std::vector<StoredChild> children;
  children.reserve(static_cast<std::size_t>(rows.rows()));
  for (int row = 0; row < rows.rows(); ++row) {
    // The columns are found by position, so a query that feeds this must select child_id, version
    // and record in that order.
    auto record = RecordFromRow<records::ChildRecord>(rows.binaryBytes(row, 2));
    if (!record) return record.failure();
    children.push_back({shelf, rows.number(row, 0), rows.number(row, 1), *record});
  }
  return children;
}

// Every child of the shelf in the shelf's order, handed to `take` as its row arrives (a
// binary COPY of the key, the version and the record's bytes alone), so that the whole shelf
// is never held in a result beside the children made of it.
platform::Outcome<> StreamShelf(PgConnection& connection, Shelf shelf,
                                const std::function<void(StoredChild&&)>& take) {
  // The shelf's name is the program's own word, never typed.
  return CopyRowsOut(
      connection,
      std::string("COPY (SELECT child_id, version, record FROM child WHERE shelf = '") +
          ShelfName(shelf) + "' ORDER BY file_order) TO STDOUT (FORMAT binary)",
      [&](CopyFields fields) -> platform::Outcome<> {
        // The count is checked before the fields are indexed below.
        if (fields.size() != 3) return platform::Failure{"unexpected rows"};
        // The record starts unfilled and FillFromRow writes the row's bytes straight into it,
        // which spares filling it twice. It must not be read before that call has succeeded.
        StoredChild child{shelf, BinaryNumber(fields[0]), BinaryNumber(fields[1]),
                          records::ChildRecord(records::ChildRecord::Unfilled{})};
        if (auto filled = FillFromRow(fields[2], child.record); !filled) return filled;
        take(std::move(child));
        return {};
      });
}

// The name keys of every child of either shelf but the one of `key`, read from their name
// fields alone (the schema holds every record whole).
platform::Outcome<std::vector<std::string>> OtherNames(PgConnection& connection, std::int64_t key) {
  // SQL counts bytes from 1 and the record's fields from 0, hence the offset plus 1; the length is
  // one byte more than the capacity. A field at offset 41 with capacity 25 would be read as 26
  // bytes from position 42.
  const records::StringField field = records::child::childName;
  const PgValue values[] = {PgValue::Number(key), PgValue::Number(field.offset + 1),
                            PgValue::Number(field.capacity + 1)};
  auto rows = connection.run(
      "SELECT substring(record FROM $2::integer FOR $3::integer) FROM child WHERE child_id <> $1",
      values, PgResults::Binary);
  if (!rows.ok()) return ChangeFailure(rows.failure);
  std::vector<std::string> names;
  names.reserve(static_cast<std::size_t>(rows.value->rows()));
  // One record serves every row. Each copy overwrites the whole name field, so nothing of the
  // previous name is left when NameKey reads it; the other fields are not this child's and must
  // not be used.
  records::ChildRecord named;
  for (int row = 0; row < rows.value->rows(); ++row) {
    const auto bytes = rows.value->binaryBytes(row, 0);
    std::copy(bytes.begin(), bytes.end(), named.bytes().begin() + field.offset);
    names.push_back(records::NameKey(named));
  }
  return names;
}

// Reads the single record that counts in a table that may hold several rows: the lowest file_order
// for KeptRecord::First, otherwise the highest. An empty table gives a default-made record, not a
// failure. The table's name is joined into the SQL because PostgreSQL takes no parameter there, so
// it must be a fixed word of the program, as the callers here pass.
template <typename Record>
platform::Outcome<Record> KeptSmall(PgConnection& connection, std::string_view table,
                                    KeptRecord kept) {
  auto rows = connection.run("SELECT record FROM " + std::string(table) + " ORDER BY file_order " +
                                 (kept == KeptRecord::First ? "ASC" : "DESC") + " LIMIT 1",
                             {}, PgResults::Binary);
  if (!rows.ok()) return ReadFailure(rows.failure);
  if (rows.value->rows() == 0) return Record{};
  return RecordFromRow<Record>(rows.value->binaryBytes(0, 0));
}

// Stores the record in place of the table's kept one, or as its first.
platform::Outcome<> SaveKeptSmall(PgConnection& connection, std::string_view table, KeptRecord kept,
                                  const PgColumns& columns) {
  // In an empty table min and max give null, which equals no file_order, so the UPDATE touches no
  // row and the insert below stores the first record. KeptSmall picks its row by the same end of
  // file_order; the two must agree, or a saved record would not be the one read back.
  auto updated = connection.run("UPDATE " + std::string(table) + " SET " + Assignments(columns, 1) +
                                    " WHERE file_order = (SELECT " +
                                    (kept == KeptRecord::First ? "min" : "max") +
                                    "(file_order) FROM " + std::string(table) + ")",
                                columns.values);
  if (!updated.ok()) return ChangeFailure(updated.failure);
  if (updated.value->affected() == 1) return {};
  return InsertSmall(connection, table, 1, columns);
}

}  // namespace

platform::Outcome<PgStore> PgStore::Open(const std::string& conninfo, std::string_view program) {
  auto connection = PgConnection::Open(conninfo, program);
  if (!connection)
    return platform::Failure{"cannot connect to the database: " + connection.message()};
  // The schema is checked or upgraded before a PgStore exists, so no method here has to ask which
  // version it meets.
  if (auto ready = ReadySchema(*connection); !ready) return ready.failure();
  return PgStore(std::move(*connection));
}

// Gathers the streamed shelf into a list. When the stream fails midway, the children gathered so
// far are dropped and only the failure is returned.
platform::Outcome<std::vector<StoredChild>> PgStore::children(Shelf shelf) {
  std::vector<StoredChild> children;
  auto read = StreamShelf(*connection_, shelf,
                          [&](StoredChild&& child) { children.push_back(std::move(child)); });
  if (!read) return read.failure();
  return children;
}

// Collects what the streaming form below hands over. The flag passed with each child is ignored,
// because the result's `whole` says the same for the full list.
platform::Outcome<ShelfChanges> PgStore::changes(Shelf shelf, const std::string& since) {
  std::vector<StoredChild> stored;
  auto read =
      changes(shelf, since, [&](bool, StoredChild&& child) { stored.push_back(std::move(child)); });
  if (!read) return read;
  read->stored = std::move(stored);
  return read;
}

// Tells what changed since an earlier call. The returned `mark` is the value to pass as `since`
// next time; an empty `since` reads the whole shelf. Children go to `take` while the reading goes
// on, with true when they belong to a whole reading, so `take` may already have had some when a
// failure is returned.
platform::Outcome<ShelfChanges> PgStore::changes(Shelf shelf, const std::string& since,
                                                 const ChildTaker& take) {
  ShelfChanges changes;
  // Every child of the shelf, each handed over as its row arrives.
  const auto takeWhole = [&]() -> platform::Outcome<> {
    changes.whole = true;
    return StreamShelf(*connection_, shelf,
                       [&](StoredChild&& child) { take(true, std::move(child)); });
  };
  // Under REPEATABLE READ the mark and every row come from one snapshot. With a new snapshot for
  // each statement, a change committed in between could be among the rows yet not in the mark, and
  // would be told again next time.
  auto read = InTransaction(
      *connection_, Transaction::Read,
      [&]() -> platform::Outcome<> {
        auto snapshot = connection_->runScript("SELECT pg_current_snapshot()::text");
        if (!snapshot.ok()) return ReadFailure(snapshot.failure);
        changes.mark = snapshot.value->text(0, 0);
        if (since.empty()) return takeWhole();
        // Made by a transaction the earlier snapshot did not see: at its oldest one or later.
        const std::string unseen =
            "changed >= pg_snapshot_xmin($1::pg_snapshot) AND "
            "NOT pg_visible_in_snapshot(changed, $1::pg_snapshot)";
        // Both queries below take the earlier mark as $1. With the mark 10:14:10,12, transactions
        // 10 and 12 were still running and 14 had not begun: rows changed by 12 or 14 are
        // selected, those by 11 or 13 were already visible and are left out, and one by 9 falls
        // below the bound of 10.
        const PgValue values[] = {PgValue::Text(since)};
        // The removals first: when the table was emptied at once (child 0) every child is
        // read again, and no changed child is handed over before that is known.
        auto removed =
            connection_->run("SELECT child_id FROM child_removed WHERE " + unseen, values);
        if (!removed.ok()) return ReadFailure(removed.failure);
        for (int row = 0; row < removed.value->rows(); ++row)
          changes.removed.push_back(removed.value->number(row, 0));
        // Key 0 stands for the emptied table and not for a child. The list is cleared because a
        // whole reading replaces all that the caller held, which leaves no single removal to
        // apply.
        if (std::find(changes.removed.begin(), changes.removed.end(), 0) != changes.removed.end()) {
          changes.removed.clear();
          return takeWhole();
        }
        // The shelf is selected but not filtered on, unlike in a whole reading: a child moved to
        // the other shelf has to be told too, or the caller would go on showing it where it was.
        auto rows = connection_->run("SELECT child_id, version, record, shelf FROM child WHERE " +
                                         unseen + " ORDER BY file_order",
                                     values, PgResults::Binary);
        if (!rows.ok()) return ReadFailure(rows.failure);
        for (int row = 0; row < rows.value->rows(); ++row) {
          // Only the roster's name is compared; any other text counts as the archive.
          const Shelf on =
              rows.value->text(row, 3) == ShelfName(Shelf::Roster) ? Shelf::Roster : Shelf::Archive;
          auto record = RecordFromRow<records::ChildRecord>(rows.value->binaryBytes(row, 2));
          if (!record) return record.failure();
          take(false, {on, rows.value->number(row, 0), rows.value->number(row, 1), *record});
        }
        return {};
      },
      "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
  if (!read) return read.failure();
  return changes;
}

// Reads the named children of one shelf. Keys that are gone or on the other shelf are skipped
// without a failure, and a repeated key gives one child, so the result can be shorter than `keys`;
// it comes in the shelf's order, not in that of the keys.
platform::Outcome<std::vector<StoredChild>> PgStore::children(Shelf shelf,
                                                              std::span<const std::int64_t> keys) {
  // The keys as one array value: "{1,2,3}".
  std::string array = "{";
  // The size tells whether a key has been added yet: for 4 and 9 the text grows from "{" to "{4"
  // and then "{4,9}". No keys give "{}", which matches no child.
  for (const std::int64_t key : keys) array += (array.size() > 1 ? "," : "") + std::to_string(key);
  array += "}";
  const PgValue values[] = {PgValue::Text(ShelfName(shelf)), PgValue::Text(array)};
  auto rows = connection_->run(
      "SELECT child_id, version, record FROM child WHERE shelf = $1 AND child_id = "
      "ANY($2::bigint[]) "
      "ORDER BY file_order",
      values, PgResults::Binary);
  if (!rows.ok()) return ReadFailure(rows.failure);
  return ChildrenOf(*rows.value, shelf);
}

platform::Outcome<StoredChild> PgStore::addChild(Shelf shelf, const records::ChildRecord& record) {
  std::int64_t id = 0;
  auto added = InTransaction(*connection_, Transaction::Change, [&]() -> platform::Outcome<> {
    auto inserted = InsertChild(*connection_, shelf, record);
    if (!inserted) return inserted.failure();
    id = *inserted;
    return {};
  });
  if (!added) return added.failure();
  // The version given here is what the next save or removal of this child compares with the row.
  return StoredChild{shelf, id, 1, record};
}

// Writes the child's row and its payments as two statements and opens no transaction itself. The
// caller must have one open, as saveChild and renameChild do; otherwise a failure in the payments
// would leave the row already changed.
platform::Outcome<std::int64_t> PgStore::updateChild(const StoredChild& opened,
                                                     const records::ChildRecord& changed,
                                                     Change change) {
  // The key, version and shelf take $1 to $3 in the UPDATE, so the columns' assignments are
  // numbered from 4. Another leading value would move that number.
  const PgColumns columns = ChildColumns(changed);
  // Compare and set: the row changes only while it holds the version that was read.
  auto updated =
      connection_->run("UPDATE child SET version = version + 1, " + Assignments(columns, 4) +
                           " WHERE child_id = $1 AND version = $2 AND shelf = $3 RETURNING version",
                       RowValues({PgValue::Number(opened.key), PgValue::Number(opened.version),
                                  PgValue::Text(ShelfName(opened.shelf))},
                                 columns));
  if (!updated.ok()) return ChangeFailure(updated.failure);
  // No row matched, and the second query finds out why. If the child was opened at version 3 and
  // someone else saved it as 4, its row is still there and it counts as changed. The query looks
  // for the key alone, so a child moved to the other shelf counts as changed too, and only a
  // missing row as removed.
  if (updated.value->rows() == 0) {
    const PgValue id[] = {PgValue::Number(opened.key)};
    auto there = connection_->run("SELECT 1 FROM child WHERE child_id = $1", id);
    if (!there.ok()) return ChangeFailure(there.failure);
    return platform::Failure{there.value->rows() == 0 ? RemovedElsewhereMessage()
                                                      : ChangedElsewhereMessage(change)};
  }
  const std::int64_t version = updated.value->number(0, 0);
  if (auto payments = WritePayments(*connection_, opened.key, changed); !payments)
    return payments.failure();
  return version;
}

// Saves a child and its payments together. The result carries the new version, so the caller can
// save again from it without reading the child anew; saving from the old `opened` would be refused
// as changed elsewhere.
platform::Outcome<StoredChild> PgStore::saveChild(const StoredChild& opened,
                                                  const records::ChildRecord& changed,
                                                  Change change) {
  std::int64_t version = 0;
  auto saved = InTransaction(*connection_, Transaction::Change, [&]() -> platform::Outcome<> {
    auto updated = updateChild(opened, changed, change);
    if (!updated) return updated.failure();
    version = *updated;
    return {};
  });
  if (!saved) return saved.failure();
  return StoredChild{opened.shelf, opened.key, version, changed};
}

// Changes the child first, so a stale version is refused before any table is locked or searched.
// History, visits and ledger follow in that order, and a failure in one of them fails the whole
// rename.
platform::Outcome<StoredChild> PgStore::renameChild(const StoredChild& opened,
                                                    const records::ChildRecord& changed) {
  std::int64_t version = 0;
  auto saved = InTransaction(*connection_, Transaction::Change, [&]() -> platform::Outcome<> {
    auto updated = updateChild(opened, changed, Change::Edit);
    if (!updated) return updated.failure();
    version = *updated;
    // The history stays as read until the transaction ends: no entry is added under the
    // old name after it was looked at.
    auto locked = connection_->runScript("LOCK TABLE payment_history IN EXCLUSIVE MODE");
    if (!locked.ok()) return ChangeFailure(locked.failure);
    // The names of all other children, on both shelves, go into deciding whether the history and
    // the visits follow the new name.
    auto others = OtherNames(*connection_, opened.key);
    if (!others) return others.failure();
    auto entries =
        connection_->run("SELECT history_order, record FROM payment_history ORDER BY history_order",
                         {}, PgResults::Binary);
    if (!entries.ok()) return ChangeFailure(entries.failure);
    auto read = HistoryOf(*entries.value, 1);
    if (!read) return read.failure();
    const std::vector<records::HistoryRecord>& history = *read;
    const auto moved = HistoryAfterRename(history, opened.record, changed, *others);
    // Nothing is written when `moved` is empty. Otherwise row i of the result, history[i] and
    // (*moved)[i] must be the same entry, as the row's history_order is used to update it;
    // skipping or sorting entries in between would write a record over another one.
    for (std::size_t i = 0; moved && i < history.size(); ++i) {
      const records::HistoryRecord& entry = (*moved)[i];
      // Only entries that the rename altered are written: if 3 of 500 differ, 3 UPDATEs are sent.
      if (entry == history[i]) continue;
      // The name column and the record's bytes are taken from the same entry, so that the two keep
      // agreeing.
      const PgValue values[] = {PgValue::Number(entries.value->number(static_cast<int>(i), 0)),
                                TextColumn(entry.bytes(), records::history::childName),
                                PgValue::Bytes(entry.bytes())};
      auto renamed = connection_->run(
          "UPDATE payment_history SET child_name = $2, record = $3 WHERE history_order = $1",
          values);
      if (!renamed.ok()) return ChangeFailure(renamed.failure);
    }
    // The visits follow in the same transaction, after the history as every change takes
    // the two.
    if (!VisitsFollowRename(opened.record, changed, *others)) return {};
    // Reached only when the visits follow the rename. Otherwise the return above ends the change
    // with success, and the family and ledger names stay as they were too.
    auto lockedVisits = connection_->runScript(kLockAttendance);
    if (!lockedVisits.ok()) return ChangeFailure(lockedVisits.failure);
    // The attendance and ledger changes are called in their in-transaction forms because a
    // transaction is already open here.
    auto visits = attendance_->changeInTransaction(
        records::RenamingVisits(records::NameKey(opened.record), records::NameKey(changed)));
    if (!visits) return visits.failure();
    // And the child's family and entries, last.
    return ledger_->renameChildInTransaction(records::NameKey(opened.record),
                                             records::NameKey(changed));
  });
  if (!saved) return saved.failure();
  return StoredChild{opened.shelf, opened.key, version, changed};
}

platform::Outcome<> PgStore::removeChild(const StoredChild& opened) {
  // In a transaction of its own, so that a connection lost at its end is told as a commit's.
  return InTransaction(*connection_, Transaction::Change, [&]() -> platform::Outcome<> {
    const PgValue values[] = {PgValue::Number(opened.key), PgValue::Number(opened.version)};
    auto removed =
        connection_->run("DELETE FROM child WHERE child_id = $1 AND version = $2", values);
    if (!removed.ok()) return ChangeFailure(removed.failure);
    // A child changed since it was read and one already removed both match no row, and both are
    // told with the same message.
    if (removed.value->affected() == 0)
      return platform::Failure{ChangedElsewhereMessage(Change::Edit)};
    return {};
  });
}

platform::Outcome<std::vector<records::HistoryRecord>> PgStore::history() {
  auto rows = connection_->run("SELECT record FROM payment_history ORDER BY history_order", {},
                               PgResults::Binary);
  if (!rows.ok()) return ReadFailure(rows.failure);
  return HistoryOf(*rows.value, 0);
}

// Adds the entries in the order given, in one transaction: when one cannot be inserted, none of
// them is kept.
platform::Outcome<> PgStore::appendHistory(std::span<const records::HistoryRecord> entries) {
  return InTransaction(*connection_, Transaction::Change, [&]() -> platform::Outcome<> {
    for (const records::HistoryRecord& entry : entries) {
      if (auto inserted = InsertHistory(*connection_, entry); !inserted) return inserted;
    }
    return {};
  });
}

platform::Outcome<records::ProviderRecord> PgStore::provider() {
  return KeptSmall<records::ProviderRecord>(*connection_, "provider", kProviderKept);
}

platform::Outcome<> PgStore::saveProvider(const records::ProviderRecord& record) {
  // The UPDATE and the INSERT that may follow it belong to one transaction.
  return InTransaction(*connection_, Transaction::Change, [&] {
    return SaveKeptSmall(*connection_, "provider", kProviderKept, ProviderColumns(record));
  });
}

platform::Outcome<records::NotesRecord> PgStore::notes() {
  return KeptSmall<records::NotesRecord>(*connection_, "invoice_notes", kNotesKept);
}

platform::Outcome<> PgStore::saveNotes(const records::NotesRecord& record) {
  return InTransaction(*connection_, Transaction::Change, [&] {
    return SaveKeptSmall(*connection_, "invoice_notes", kNotesKept, NotesColumns(record));
  });
}

platform::Outcome<StoreContents> PgStore::contents() {
  // One snapshot of every table, so that a copy never mixes two moments.
  StoreContents contents;
  auto read = InTransaction(
      *connection_, Transaction::Read,
      [&]() -> platform::Outcome<> {
        auto rows = ReadAllRows(*connection_);
        if (!rows) return rows.failure();
        // Set only after every table has been read, so a failed reading leaves nothing half
        // filled.
        contents = std::move(rows->contents);
        return {};
      },
      "BEGIN ISOLATION LEVEL REPEATABLE READ");
  if (!read) return read.failure();
  return contents;
}

// Clears and refills the database in one transaction. If the copy fails, the former contents
// remain, and other connections do not see the emptied tables in between.
platform::Outcome<> PgStore::replaceContents(const StoreContents& contents) {
  return InTransaction(*connection_, Transaction::Change, [&]() -> platform::Outcome<> {
    // The family_child rows need no DELETE of their own, as they go with their family by ON DELETE
    // CASCADE. Ledger entries and their reversals refer to each other within one table and so must
    // go in a single statement; the append-only trigger fires on UPDATE alone and does not stop
    // it.
    auto cleared = connection_->runScript(
        "DELETE FROM payment; DELETE FROM child; DELETE FROM payment_history; "
        "DELETE FROM provider; DELETE FROM invoice_notes; DELETE FROM attendance; "
        "DELETE FROM family; DELETE FROM ledger_entry; DELETE FROM subsidy; DELETE FROM payer; "
        "DELETE FROM billing_settings");
    if (!cleared.ok()) return ChangeFailure(cleared.failure);
    return CopyContentsIn(*connection_, contents);
  });
}

platform::Outcome<bool> PgStore::empty() {
  // One statement counts all these tables at a single moment. The family_child table is left out
  // because its rows cannot exist without a family. A new table with data of its own belongs both
  // here and in the clearing list of replaceContents.
  auto rows = connection_->runScript(
      "SELECT (SELECT count(*) FROM child) + (SELECT count(*) FROM payment_history) + "
      "(SELECT count(*) FROM provider) + (SELECT count(*) FROM invoice_notes) + "
      "(SELECT count(*) FROM attendance) + (SELECT count(*) FROM family) + "
      "(SELECT count(*) FROM ledger_entry) + (SELECT count(*) FROM billing_settings) + "
      "(SELECT count(*) FROM payer) + (SELECT count(*) FROM subsidy)");
  if (!rows.ok()) return ReadFailure(rows.failure);
  return rows.value->number(0, 0) == 0;
}

}  // namespace store
