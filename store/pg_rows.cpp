/*
 * Turns records into table rows and a row's bytes back into records. The writers of single rows
 * all work alike: a few fixed values such as an id, a slot or an order go in front of the columns
 * derived from the record, and the same order is used for the names in the statement.
 * CopyContentsIn fills whole tables with COPY from the same column functions, so both paths store
 * a record alike. In the other direction the stored bytes are copied back once their length is
 * found right. No function here begins or commits a transaction itself, so a caller that needs
 * several statements to stand or fall together must hold one open.
 */
#include "store/pg_rows.h"

#include <cstring>
#include <string>

#include "records/small_records.h"
#include "store/pg_billing.h"
#include "store/pg_copy.h"
#include "store/pg_ledger.h"
#include "store/store_messages.h"

namespace store {

const char* ShelfName(Shelf shelf) {
  // These two words are the only ones the CHECK on child.shelf lets in, so a change here needs a
  // schema step too.
  return shelf == Shelf::Roster ? "roster" : "archive";
}

std::vector<PgValue> RowValues(std::vector<PgValue> fixed, const PgColumns& columns) {
  // Values are matched to columns by position alone, so the fixed values must come in the order of
  // the fixed names given to InsertStatement or Names.
  fixed.insert(fixed.end(), columns.values.begin(), columns.values.end());
  return fixed;
}

// Deletes the child's rows and then inserts one at a time, so a failure part way leaves the old
// rows gone unless the caller's transaction is rolled back.
platform::Outcome<> WritePayments(PgConnection& connection, std::int64_t childId,
                                  const records::ChildRecord& child) {
  const PgValue id[] = {PgValue::Number(childId)};
  auto cleared = connection.run("DELETE FROM payment WHERE child_id = $1", id);
  if (!cleared.ok()) return ChangeFailure(cleared.failure);
  static const std::string fixed[] = {"child_id", "slot"};
  // The bound is tested before slotFree, so no slot past the last is asked for. The first free
  // slot ends the loop: with slots 1, 2 and 4 used, rows 1 and 2 are written.
  for (int k = 1; k <= static_cast<int>(records::kPaymentSlots) && !child.slotFree(k); ++k) {
    const PgColumns columns = PaymentColumns(child.slot(k));
    const auto values = RowValues({PgValue::Number(childId), PgValue::Number(k)}, columns);
    auto inserted = connection.run(InsertStatement("payment", fixed, columns), values);
    if (!inserted.ok()) return ChangeFailure(inserted.failure);
  }
  return {};
}

platform::Outcome<std::int64_t> InsertChild(PgConnection& connection, Shelf shelf,
                                            const records::ChildRecord& record,
                                            std::optional<std::int64_t> order) {
  // Without an order the file_order column is left unnamed, so its default draws the next number
  // of child_file_order; naming it would need a value.
  static const std::string shelfOnly[] = {"shelf"};
  static const std::string placed[] = {"shelf", "file_order"};
  const PgColumns columns = ChildColumns(record);
  std::vector<PgValue> fixed{PgValue::Text(ShelfName(shelf))};
  // Pushed after the shelf, to match the order of the names in `placed`.
  if (order) fixed.push_back(PgValue::Number(*order));
  auto inserted = connection.run(
      InsertStatement("child", order ? std::span<const std::string>(placed) : shelfOnly, columns,
                      "child_id"),
      RowValues(std::move(fixed), columns));
  if (!inserted.ok()) return ChangeFailure(inserted.failure);
  // The statement gives back the new row's child_id as its single value. The payment rows need it,
  // since payment.child_id refers to the child row, which must therefore exist first.
  const std::int64_t id = inserted.value->number(0, 0);
  if (auto payments = WritePayments(connection, id, record); !payments) return payments.failure();
  return id;
}

platform::Outcome<> InsertHistory(PgConnection& connection, const records::HistoryRecord& entry) {
  // history_order isn't named, so its sequence numbers the entry. The record's bytes are a fixed
  // value here because PaymentColumns also serves the payment table, which has no `record` column.
  static const std::string fixed[] = {"child_name", "record"};
  const PgColumns columns = PaymentColumns(entry.entry());
  const PgValue nameValue = TextColumn(entry.bytes(), records::history::childName);
  auto inserted = connection.run(InsertStatement("payment_history", fixed, columns),
                                 RowValues({nameValue, PgValue::Bytes(entry.bytes())}, columns));
  if (!inserted.ok()) return ChangeFailure(inserted.failure);
  return {};
}

// The caller chooses the order, and file_order is the primary key of both small tables, so an
// order already taken makes the insert fail.
platform::Outcome<> InsertSmall(PgConnection& connection, std::string_view table,
                                std::int64_t order, const PgColumns& columns) {
  static const std::string fixed[] = {"file_order"};
  auto inserted = connection.run(InsertStatement(table, fixed, columns),
                                 RowValues({PgValue::Number(order)}, columns));
  if (!inserted.ok()) return ChangeFailure(inserted.failure);
  return {};
}

platform::Outcome<> InsertAttendance(PgConnection& connection, std::int64_t order,
                                     const records::AttendanceBytes& record) {
  // record_order is the primary key and has no default, so the caller must supply a number not yet
  // used.
  static const std::string fixed[] = {"record_order"};
  const PgColumns columns = AttendanceColumns(record);
  auto inserted = connection.run(InsertStatement("attendance", fixed, columns),
                                 RowValues({PgValue::Number(order)}, columns));
  if (!inserted.ok()) return ChangeFailure(inserted.failure);
  return {};
}

namespace {

// The names of a table's columns: the fixed ones, then those of a record's columns.
std::vector<std::string> Names(std::vector<std::string> fixed, const PgColumns& columns) {
  // Joined in the same order as RowValues joins the values, so that name and value meet at the
  // same position.
  fixed.insert(fixed.end(), columns.names.begin(), columns.names.end());
  return fixed;
}

// Copies a table of small records (the provider's, the notes'), numbered from 1.
template <typename Record>
platform::Outcome<> CopySmall(PgConnection& connection, std::string_view table,
                              const std::vector<Record>& records,
                              PgColumns (*columnsOf)(const Record&)) {
  // The column names are read from the first record, which an empty vector doesn't have. They then
  // serve for all the rows, so `columnsOf` must give the same names in the same order for every
  // record.
  if (records.empty()) return {};
  return CopyRowsIn(
      connection, CopyInStatement(table, Names({"file_order"}, columnsOf(records.front()))),
      records.size(), [&](std::size_t i, std::string& out) {
        AppendCopyRow(out, RowValues({PgValue::Number(static_cast<std::int64_t>(i) + 1)},
                                     columnsOf(records[i])));
      });
}

}  // namespace

// Stops at the first failure and doesn't undo the tables already copied; that is left to the
// caller's transaction.
platform::Outcome<> CopyContentsIn(PgConnection& connection, const StoreContents& contents) {
  const std::size_t children = contents.children.size() + contents.archived.size();
  // Makes one run of both shelves. With 2 roster and 3 archived children, 1 is the second roster
  // child, 2 the first archived one and 4 the last.
  const auto childAt = [&](std::size_t i) -> const records::ChildRecord& {
    return i < contents.children.size() ? contents.children[i]
                                        : contents.archived[i - contents.children.size()];
  };
  if (children > 0) {
    // The rows' ids are taken from the table's own sequence, so that no id is ever given
    // twice (a workstation's reading knows a child by it).
    const PgValue count[] = {PgValue::Number(static_cast<std::int64_t>(children))};
    // Gives one row per child, and row i is the id of child i. The result is kept through both
    // copies below, so that the payments carry the same ids as their children.
    auto ids = connection.run(
        "SELECT nextval(pg_get_serial_sequence('child', 'child_id')) "
        "FROM generate_series(1, $1::bigint)",
        count, PgResults::Binary);
    if (!ids.ok()) return ChangeFailure(ids.failure);
    const auto idAt = [&](std::size_t i) { return ids.value->number(static_cast<int>(i), 0); };
    // file_order isn't among the names, so its default numbers the rows as they arrive, the
    // roster's first. The children go in before the payments, which refer to them.
    if (auto copied = CopyRowsIn(
            connection,
            CopyInStatement("child", Names({"child_id", "shelf"}, ChildColumns(childAt(0)))),
            children,
            [&](std::size_t i, std::string& out) {
              const Shelf shelf = i < contents.children.size() ? Shelf::Roster : Shelf::Archive;
              AppendCopyRow(out,
                            RowValues({PgValue::Number(idAt(i)), PgValue::Text(ShelfName(shelf))},
                                      ChildColumns(childAt(i))));
            });
        !copied)
      return copied;
    // Used only for the payment table's column names, as the first child may have no payment at
    // all.
    const records::ChildRecord blank = records::ChildRecord::NewChild();
    if (auto copied = CopyRowsIn(
            connection,
            CopyInStatement("payment", Names({"child_id", "slot"}, PaymentColumns(blank.slot(1)))),
            children,
            [&](std::size_t i, std::string& out) {
              // The count given to CopyRowsIn is of children, not rows: a child appends one row
              // per slot before its first free one, which may be none.
              const records::ChildRecord& child = childAt(i);
              for (int k = 1; k <= static_cast<int>(records::kPaymentSlots) && !child.slotFree(k);
                   ++k)
                AppendCopyRow(out, RowValues({PgValue::Number(idAt(i)), PgValue::Number(k)},
                                             PaymentColumns(child.slot(k))));
            });
        !copied)
      return copied;
  }
  if (!contents.history.empty()) {
    // As in InsertHistory, history_order is left to its sequence, so the entries keep the order of
    // the vector.
    const auto& history = contents.history;
    if (auto copied = CopyRowsIn(
            connection,
            CopyInStatement("payment_history", Names({"child_name", "record"},
                                                     PaymentColumns(history.front().entry()))),
            history.size(),
            [&](std::size_t i, std::string& out) {
              const records::HistoryRecord& entry = history[i];
              AppendCopyRow(out, RowValues({TextColumn(entry.bytes(), records::history::childName),
                                            PgValue::Bytes(entry.bytes())},
                                           PaymentColumns(entry.entry())));
            });
        !copied)
      return copied;
  }
  if (auto copied = CopySmall(connection, "provider", contents.providers, &ProviderColumns);
      !copied)
    return copied;
  if (auto copied = CopySmall(connection, "invoice_notes", contents.notes, &NotesColumns); !copied)
    return copied;
  if (!contents.attendance.empty()) {
    const auto& attendance = contents.attendance;
    if (auto copied = CopyRowsIn(
            connection,
            CopyInStatement("attendance",
                            Names({"record_order"}, AttendanceColumns(attendance.front()))),
            attendance.size(),
            [&](std::size_t i, std::string& out) {
              // Numbered from 1, so the record at index 0 gets record_order 1.
              AppendCopyRow(out, RowValues({PgValue::Number(static_cast<std::int64_t>(i) + 1)},
                                           AttendanceColumns(attendance[i])));
            });
        !copied)
      return copied;
  }
  if (auto copied = CopyLedgerRowsIn(connection, contents.families, contents.entries); !copied)
    return copied;
  return CopyBillingRowsIn(connection, contents.billing);
}

namespace {

// What a failure calls each kind of record.
template <typename Record>
constexpr const char* kRecordKind = nullptr;
// Each type RecordFromRow is instantiated for needs its own wording here: the general template is
// a null pointer, which WrongSize must not append to a string.
template <>
constexpr const char* kRecordKind<records::ChildRecord> = "a child record";
template <>
constexpr const char* kRecordKind<records::HistoryRecord> = "a payment history entry";
template <>
constexpr const char* kRecordKind<records::ProviderRecord> = "a provider record";
template <>
constexpr const char* kRecordKind<records::NotesRecord> = "an invoice notes record";
template <>
constexpr const char* kRecordKind<records::AttendanceBytes> = "an attendance record";
template <>
constexpr const char* kRecordKind<records::FamilyBytes> = "a family record";
template <>
constexpr const char* kRecordKind<records::EntryBytes> = "a ledger entry record";
template <>
constexpr const char* kRecordKind<records::BillingBytes> = "a billing setup record";

template <typename Record>
platform::Failure WrongSize() {
  return platform::Failure{std::string("the database holds ") + kRecordKind<Record> +
                           " of the wrong size"};
}

}  // namespace

template <typename Record>
platform::Outcome<Record> RecordFromRow(std::span<const std::uint8_t> bytes) {
  const auto wrongSize = [] { return WrongSize<Record>(); };
  // A history record is made from its bytes in one call, so its length is tested against the
  // constant first; the other kinds are made empty and then written over.
  if constexpr (std::is_same_v<Record, records::HistoryRecord>) {
    if (bytes.size() != records::kHistoryRecordSize) return wrongSize();
    return records::HistoryRecord::FromBytes(bytes);
  } else {
    // A child record is made through its Unfilled constructor, since its bytes are either all
    // overwritten below or the record is dropped.
    Record record = [] {
      if constexpr (std::is_same_v<Record, records::ChildRecord>)
        return records::ChildRecord(records::ChildRecord::Unfilled{});
      else
        return Record{};
    }();
    std::span<std::uint8_t> into;
    // The four byte-array kinds convert to a span themselves, while the others lend theirs through
    // bytes(). Either way `into` views the record's own storage, so the copy below fills `record`.
    if constexpr (std::is_same_v<Record, records::AttendanceBytes> ||
                  std::is_same_v<Record, records::FamilyBytes> ||
                  std::is_same_v<Record, records::EntryBytes> ||
                  std::is_same_v<Record, records::BillingBytes>)
      into = record;
    else
      into = record.bytes();
    // The lengths must be equal before the memcpy: a longer row would write past the record, and a
    // shorter one would leave part of it unset.
    if (bytes.size() != into.size()) return wrongSize();
    std::memcpy(into.data(), bytes.data(), bytes.size());
    return record;
  }
}

platform::Outcome<> FillFromRow(std::span<const std::uint8_t> bytes, records::ChildRecord& into) {
  // On a wrong length `into` is left as it was.
  if (bytes.size() != into.bytes().size()) return WrongSize<records::ChildRecord>();
  std::memcpy(into.bytes().data(), bytes.data(), bytes.size());
  return {};
}

// The template's body is visible only in this source file, so each kind other files read must be
// instantiated here; a new kind also needs its wording in kRecordKind.
template platform::Outcome<records::ChildRecord> RecordFromRow(std::span<const std::uint8_t>);
template platform::Outcome<records::HistoryRecord> RecordFromRow(std::span<const std::uint8_t>);
template platform::Outcome<records::ProviderRecord> RecordFromRow(std::span<const std::uint8_t>);
template platform::Outcome<records::NotesRecord> RecordFromRow(std::span<const std::uint8_t>);
template platform::Outcome<records::AttendanceBytes> RecordFromRow(std::span<const std::uint8_t>);
template platform::Outcome<records::FamilyBytes> RecordFromRow(std::span<const std::uint8_t>);
template platform::Outcome<records::EntryBytes> RecordFromRow(std::span<const std::uint8_t>);
template platform::Outcome<records::BillingBytes> RecordFromRow(std::span<const std::uint8_t>);

}  // namespace store
