#include "store/pg_rows.h"

#include <cstring>
#include <string>

#include "records/small_records.h"
#include "store/store_messages.h"

namespace store {

const char* ShelfName(Shelf shelf) {
  return shelf == Shelf::Roster ? "roster" : "archive";
}

std::vector<PgValue> RowValues(std::vector<PgValue> fixed, const PgColumns& columns) {
  fixed.insert(fixed.end(), columns.values.begin(), columns.values.end());
  return fixed;
}

platform::Outcome<> WritePayments(PgConnection& connection, std::int64_t childId,
                                  const records::ChildRecord& child) {
  const PgValue id[] = {PgValue::Number(childId)};
  auto cleared = connection.run("DELETE FROM payment WHERE child_id = $1", id);
  if (!cleared.ok()) return ChangeFailure(cleared.failure);
  static const std::string fixed[] = {"child_id", "slot"};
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
  static const std::string shelfOnly[] = {"shelf"};
  static const std::string placed[] = {"shelf", "file_order"};
  const PgColumns columns = ChildColumns(record);
  std::vector<PgValue> fixed{PgValue::Text(ShelfName(shelf))};
  if (order) fixed.push_back(PgValue::Number(*order));
  auto inserted = connection.run(
      InsertStatement("child", order ? std::span<const std::string>(placed) : shelfOnly, columns,
                      "child_id"),
      RowValues(std::move(fixed), columns));
  if (!inserted.ok()) return ChangeFailure(inserted.failure);
  const std::int64_t id = inserted.value->number(0, 0);
  if (auto payments = WritePayments(connection, id, record); !payments) return payments.failure();
  return id;
}

platform::Outcome<> InsertHistory(PgConnection& connection, const records::HistoryRecord& entry) {
  static const std::string fixed[] = {"child_name", "record"};
  const PgColumns columns = PaymentColumns(entry.entry());
  const PgValue nameValue = TextColumn(entry.bytes(), records::history::childName);
  auto inserted = connection.run(InsertStatement("payment_history", fixed, columns),
                                 RowValues({nameValue, PgValue::Bytes(entry.bytes())}, columns));
  if (!inserted.ok()) return ChangeFailure(inserted.failure);
  return {};
}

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
  static const std::string fixed[] = {"record_order"};
  const PgColumns columns = AttendanceColumns(record);
  auto inserted = connection.run(InsertStatement("attendance", fixed, columns),
                                 RowValues({PgValue::Number(order)}, columns));
  if (!inserted.ok()) return ChangeFailure(inserted.failure);
  return {};
}

namespace {

// What a failure calls each kind of record.
template <typename Record>
constexpr const char* kRecordKind = nullptr;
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

}  // namespace

template <typename Record>
platform::Outcome<Record> RecordFromRow(std::span<const std::uint8_t> bytes) {
  const auto wrongSize = [] {
    return platform::Failure{std::string("the database holds ") + kRecordKind<Record> +
                             " of the wrong size"};
  };
  if constexpr (std::is_same_v<Record, records::HistoryRecord>) {
    if (bytes.size() != records::kHistoryRecordSize) return wrongSize();
    return records::HistoryRecord::FromBytes(bytes);
  } else {
    Record record = [] {
      if constexpr (std::is_same_v<Record, records::ChildRecord>)
        return records::ChildRecord(records::ChildRecord::Unfilled{});
      else
        return Record{};
    }();
    std::span<std::uint8_t> into;
    if constexpr (std::is_same_v<Record, records::AttendanceBytes> ||
                  std::is_same_v<Record, records::FamilyBytes> ||
                  std::is_same_v<Record, records::EntryBytes>)
      into = record;
    else
      into = record.bytes();
    if (bytes.size() != into.size()) return wrongSize();
    std::memcpy(into.data(), bytes.data(), bytes.size());
    return record;
  }
}

template platform::Outcome<records::ChildRecord> RecordFromRow(std::span<const std::uint8_t>);
template platform::Outcome<records::HistoryRecord> RecordFromRow(std::span<const std::uint8_t>);
template platform::Outcome<records::ProviderRecord> RecordFromRow(std::span<const std::uint8_t>);
template platform::Outcome<records::NotesRecord> RecordFromRow(std::span<const std::uint8_t>);
template platform::Outcome<records::AttendanceBytes> RecordFromRow(std::span<const std::uint8_t>);
template platform::Outcome<records::FamilyBytes> RecordFromRow(std::span<const std::uint8_t>);
template platform::Outcome<records::EntryBytes> RecordFromRow(std::span<const std::uint8_t>);

}  // namespace store
