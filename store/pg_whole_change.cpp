/*
 * Stores a new set of records by writing only its difference from the records read earlier in the
 * same transaction. contents() keeps both the records and their row ids and order numbers in
 * parallel lists, and store() finds rows through these by index, so contents() has to run first,
 * and again before a second store(). Children are paired with old rows by content, history and
 * attendance keep their common beginning and have the rest rewritten, and the small tables are
 * replaced whole. The first failing statement ends store() with the transaction still open; the
 * destructor then rolls it back.
 */
#include "store/pg_whole_change.h"

#include <algorithm>
#include <map>
#include <string>

#include "store/pg_billing.h"
#include "store/pg_columns.h"
#include "store/pg_ledger.h"
#include "store/pg_read_all.h"
#include "store/pg_rows.h"
#include "store/pg_transaction.h"
#include "store/store_messages.h"

namespace store {

namespace {

// Built from the range and not from a C string, so zero bytes inside a record count in the
// comparison.
std::string KeyOf(std::span<const std::uint8_t> bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// The key is the whole name field, capacity + 1 bytes from its offset, so two children share a
// name only when every byte of the field agrees.
std::string NameOf(const records::ChildRecord& child) {
  const auto field = records::child::childName;
  return KeyOf(
      std::span<const std::uint8_t>(child.bytes()).subspan(field.offset, field.capacity + 1u));
}

// Words a failure as that of a change; a statement's result beyond success or failure is dropped.
platform::Outcome<> Run(PgConnection& connection, const std::string& sql,
                        std::span<const PgValue> values = {}) {
  auto done = connection.run(sql, values);
  if (!done.ok()) return ChangeFailure(done.failure);
  return {};
}

// The length of the run of records both lists begin with.
template <typename Record>
std::size_t CommonStart(const std::vector<Record>& before, const std::vector<Record>& after) {
  // Stops at the first difference: A B C against A B D E gives 2, and an empty list on either side
  // gives 0.
  std::size_t n = 0;
  // Record types with a bytes() member are compared through it; the others are byte ranges
  // themselves.
  const auto bytesOf = [](const Record& record) {
    if constexpr (requires { record.bytes(); })
      return KeyOf(record.bytes());
    else
      return KeyOf(record);
  };
  while (n < before.size() && n < after.size() && bytesOf(before[n]) == bytesOf(after[n])) ++n;
  return n;
}

// Removes the rows of an ordered table after its first `kept` ones.
platform::Outcome<> CutAfter(PgConnection& connection, const std::string& table,
                             const std::string& orderColumn, const PgWholeChange::Orders& orders,
                             std::size_t kept) {
  // This also catches an empty table, so front() below has an element to read.
  if (kept == orders.size()) return {};
  // Relies on the orders being ascending. With orders 3, 5, 9, keeping two deletes what lies above
  // 5; keeping none deletes what lies above 2, which is all three.
  const PgValue last[] = {PgValue::Number(kept == 0 ? orders.front() - 1 : orders[kept - 1])};
  return Run(connection, "DELETE FROM " + table + " WHERE " + orderColumn + " > $1", last);
}

// The provider's or the notes' records, all of them written anew when any differs.
template <typename Record>
platform::Outcome<> StoreSmall(PgConnection& connection, const std::string& table,
                               const std::vector<Record>& before, const std::vector<Record>& after,
                               PgColumns (*columnsOf)(const Record&)) {
  if (before == after) return {};
  if (auto cleared = Run(connection, "DELETE FROM " + table); !cleared) return cleared;
  // The rows are numbered from 1 again, which the DELETE above has made room for.
  std::int64_t order = 0;
  for (const Record& record : after) {
    if (auto inserted = InsertSmall(connection, table, ++order, columnsOf(record)); !inserted)
      return inserted;
  }
  return {};
}

}  // namespace

platform::Outcome<PgWholeChange> PgWholeChange::Begin(PgConnection& connection) {
  // The child table first, in the order a workstation's save takes its tables.
  auto began = BeginTransaction(
      connection, Transaction::Change,
      "BEGIN; LOCK TABLE child, payment, payment_history, provider, invoice_notes, attendance, "
      "family, family_child, ledger_entry IN EXCLUSIVE MODE");
  // BeginTransaction has already rolled back at this point, so an object exists only for a
  // transaction that is open.
  if (!began) return began.failure();
  return PgWholeChange(connection);
}

PgWholeChange::PgWholeChange(PgWholeChange&& other) noexcept
    : connection_(other.connection_),
      open_(other.open_),
      before_(std::move(other.before_)),
      childRows_(std::move(other.childRows_)),
      historyOrders_(std::move(other.historyOrders_)),
      attendanceOrders_(std::move(other.attendanceOrders_)) {
  // Begin's result is moved on its way out; without this the emptied object's destructor would
  // roll back the transaction its successor still uses.
  other.open_ = false;
}

// Reached with open_ set whenever commit() was not called, as after a failed contents() or
// store().
PgWholeChange::~PgWholeChange() {
  if (open_) RollBack(*connection_);
}

platform::Outcome<StoreContents> PgWholeChange::contents() {
  auto read = ReadAllRows(*connection_);
  if (!read) return read.failure();
  childRows_ = std::move(read->children);
  historyOrders_ = std::move(read->historyOrders);
  attendanceOrders_ = std::move(read->attendanceOrders);
  before_ = std::move(read->contents);
  // The caller gets a copy to alter freely, while before_ stays what store() compares with.
  return before_;
}

platform::Outcome<> PgWholeChange::storeChildren(const StoreContents& after) {
  // Listed roster then archive, like childRows_, so one index serves both lists.
  std::vector<const records::ChildRecord*> old;
  for (const auto& child : before_.children) old.push_back(&child);
  for (const auto& child : before_.archived) old.push_back(&child);
  struct Wanted {
    Shelf shelf;
    const records::ChildRecord* record;
    std::optional<std::size_t> from;  // the old row it takes over
    bool same = false;                // that row holds these very bytes
  };
  std::vector<Wanted> wanted;
  for (const auto& child : after.children) wanted.push_back({Shelf::Roster, &child, {}});
  for (const auto& child : after.archived) wanted.push_back({Shelf::Archive, &child, {}});

  // Each new record takes over an old row: first one with the same bytes (on its own shelf
  // where there is one), then one of the same name; the rest are new rows.
  std::vector<bool> taken(old.size(), false);
  const auto takeOver = [&](auto&& keyOf, bool same) {
    std::map<std::string, std::vector<std::size_t>> free;
    // Running backwards puts the lowest index at the end of each list, where the reverse search
    // below starts. Three identical children at 0, 1 and 2 are listed 2, 1, 0 and handed out 0, 1,
    // 2, so duplicates keep their order.
    for (std::size_t i = old.size(); i-- > 0;)
      if (!taken[i]) free[keyOf(*old[i])].push_back(i);
    for (Wanted& w : wanted) {
      if (w.from) continue;
      auto found = free.find(keyOf(*w.record));
      if (found == free.end() || found->second.empty()) continue;
      auto& candidates = found->second;
      auto pick = std::find_if(candidates.rbegin(), candidates.rend(),
                               [&](std::size_t i) { return childRows_[i].shelf == w.shelf; });
      // A reverse iterator's base() is one past its element, hence the prev. With no candidate on
      // the wanted shelf, the last entry, the lowest index, is taken from the other shelf.
      const auto at =
          pick != candidates.rend() ? std::prev(pick.base()) : std::prev(candidates.end());
      w.from = *at;
      w.same = same;
      taken[*at] = true;
      candidates.erase(at);
    }
  };
  // The exact pass finishes for all records before names are tried, so a changed child cannot take
  // the row of an unchanged namesake.
  takeOver([](const records::ChildRecord& c) { return KeyOf(c.bytes()); }, true);
  takeOver([](const records::ChildRecord& c) { return NameOf(c); }, false);

  // Rows neither pass claimed belong to children that `after` no longer holds.
  for (std::size_t i = 0; i < old.size(); ++i) {
    if (taken[i]) continue;
    const PgValue id[] = {PgValue::Number(childRows_[i].id)};
    if (auto removed = Run(*connection_, "DELETE FROM child WHERE child_id = $1", id); !removed)
      return removed;
  }

  // The rows keep their places in the file order where the new order allows it.
  std::int64_t highest = 0;
  for (const Shelf shelf : {Shelf::Roster, Shelf::Archive}) {
    std::int64_t last = 0;
    for (const Wanted& w : wanted) {
      if (w.shelf != shelf) continue;
      const ChildRow* row = w.from ? &childRows_[*w.from] : nullptr;
      // A row stays put only if its number is above the one just placed on this shelf. Rows 4, 7,
      // 9 wanted in the order 7, 4, 9 give 7 kept, 4 renumbered to 8, and 9 kept.
      const bool inPlace = row && row->shelf == shelf && row->order > last;
      const std::int64_t order = inPlace ? row->order : last + 1;
      last = order;
      highest = std::max(highest, order);
      const PgValue where = PgValue::Text(ShelfName(shelf));
      if (row && w.same) {
        if (inPlace) continue;
        // Moved between the shelves, the child is another row for a workstation's save.
        const PgValue values[] = {PgValue::Number(row->id), where, PgValue::Number(order)};
        // Renumbering within a shelf leaves the version alone, as the record itself is unchanged.
        const std::string bump = row->shelf != shelf ? ", version = version + 1" : "";
        if (auto moved =
                Run(*connection_,
                    "UPDATE child SET shelf = $2, file_order = $3" + bump + " WHERE child_id = $1",
                    values);
            !moved)
          return moved;
        continue;
      }
      if (!row) {
        if (auto inserted = InsertChild(*connection_, shelf, *w.record, order); !inserted)
          return inserted.failure();
        continue;
      }
      // Same name, other bytes: the row keeps its id but gets a new version even if its place is
      // unchanged. The record's columns start at $4, after id, shelf and order.
      const PgColumns columns = ChildColumns(*w.record);
      if (auto updated =
              Run(*connection_,
                  "UPDATE child SET version = version + 1, shelf = $2, "
                  "file_order = $3, " +
                      Assignments(columns, 4) + " WHERE child_id = $1",
                  RowValues({PgValue::Number(row->id), where, PgValue::Number(order)}, columns));
          !updated)
        return updated;
      if (auto paid = WritePayments(*connection_, row->id, *w.record); !paid) return paid;
    }
  }
  // A child a workstation adds later comes after every one placed here.
  const PgValue top[] = {PgValue::Number(highest)};
  // The sequence never moves back: with 12 as the highest here and 30 in the sequence it stays at
  // 30, while 40 would make the next number 41. PostgreSQL does not undo setval on a rollback,
  // which at worst leaves a gap.
  return Run(*connection_,
             "SELECT setval('child_file_order', greatest($1::bigint, last_value)) "
             "FROM child_file_order",
             top);
}

platform::Outcome<> PgWholeChange::store(const StoreContents& after) {
  if (auto children = storeChildren(after); !children) return children;

  // An appended entry costs one insert, but a change in the middle rewrites everything from that
  // entry on.
  const std::size_t keptHistory = CommonStart(before_.history, after.history);
  if (auto cut =
          CutAfter(*connection_, "payment_history", "history_order", historyOrders_, keptHistory);
      !cut)
    return cut;
  for (std::size_t i = keptHistory; i < after.history.size(); ++i) {
    if (auto inserted = InsertHistory(*connection_, after.history[i]); !inserted) return inserted;
  }

  if (auto providers = StoreSmall(*connection_, "provider", before_.providers, after.providers,
                                  &ProviderColumns);
      !providers)
    return providers;
  if (auto notes =
          StoreSmall(*connection_, "invoice_notes", before_.notes, after.notes, &NotesColumns);
      !notes)
    return notes;

  const std::size_t keptVisits = CommonStart(before_.attendance, after.attendance);
  if (auto cut =
          CutAfter(*connection_, "attendance", "record_order", attendanceOrders_, keptVisits);
      !cut)
    return cut;
  // Numbering goes on from the last kept row: with orders 3, 5, 9 and two kept, the next visit
  // gets 6.
  std::int64_t order = keptVisits == 0 ? 0 : attendanceOrders_[keptVisits - 1];
  for (std::size_t i = keptVisits; i < after.attendance.size(); ++i) {
    if (auto inserted = InsertAttendance(*connection_, ++order, after.attendance[i]); !inserted)
      return inserted;
  }
  // The accounts change only as a whole here (a restore puts a backup's back).
  if (after.families != before_.families || after.entries != before_.entries)
    if (auto replaced = ReplaceLedgerRows(*connection_, after.families, after.entries); !replaced)
      return replaced;
  // Compared apart from the accounts, so a change in billing alone does not rewrite the ledger
  // rows.
  if (after.billing != before_.billing) return ReplaceBillingRows(*connection_, after.billing);
  return {};
}

platform::Outcome<> PgWholeChange::commit() {
  // Cleared before the attempt, so the destructor sends no ROLLBACK after a COMMIT, whether or not
  // that succeeded.
  open_ = false;
  return CommitTransaction(*connection_, Transaction::Change);
}

}  // namespace store
