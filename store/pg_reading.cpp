#include "store/pg_reading.h"

#include <algorithm>
#include <cstring>

#include "records/attendance_record.h"
#include "records/child_record.h"
#include "records/ledger_record.h"
#include "records/payment_history.h"
#include "records/small_records.h"
#include "store/pg_copy.h"
#include "store/pg_transaction.h"
#include "store/store_messages.h"

namespace store {

namespace {

// Where a kind of record is kept: its table, the key of its rows, the column of the file
// order and which rows of the table are of the kind. All of it the program's own words.
struct KindTable {
  RecordKind kind;
  const char* table;
  const char* key;
  const char* order;
  const char* rows;  // a condition, or empty for every row
  std::size_t size;
};

constexpr KindTable kTables[] = {
    {RecordKind::Children, "child", "child_id", "file_order", "shelf = 'roster'",
     records::kChildRecordSize},
    {RecordKind::Archived, "child", "child_id", "file_order", "shelf = 'archive'",
     records::kChildRecordSize},
    {RecordKind::History, "payment_history", "history_order", "history_order", "",
     records::kHistoryRecordSize},
    {RecordKind::Provider, "provider", "file_order", "file_order", "",
     records::ProviderRecord::kSize},
    {RecordKind::Notes, "invoice_notes", "file_order", "file_order", "",
     records::NotesRecord::kSize},
    {RecordKind::Attendance, "attendance", "record_order", "record_order", "",
     records::kAttendanceRecordSize},
    {RecordKind::Families, "family", "family_order", "family_order", "",
     records::kFamilyRecordSize},
    {RecordKind::Entries, "ledger_entry", "entry", "entry", "", records::kEntryRecordSize},
};

const KindTable& TableOf(RecordKind kind) {
  return *std::ranges::find(kTables, kind, &KindTable::kind);
}

// The records fetched at a time beyond those asked for: about a mebibyte.
constexpr std::size_t kPieceBytes = 1024 * 1024;

std::size_t PieceRecords(const KindTable& table) {
  return std::max<std::size_t>(1, kPieceBytes / table.size);
}

}  // namespace

std::size_t RecordSizeOf(RecordKind kind) {
  return TableOf(kind).size;
}

struct PgReading::Kind {
  std::vector<std::int64_t> keys;  // of every row, in file order
  std::vector<std::uint8_t> piece;
  std::size_t pieceFirst = 0;  // the record the piece begins with
};

PgReading::PgReading(PgStore store)
    : store_(std::make_unique<PgStore>(std::move(store))), kinds_(std::size(kTables)) {}
PgReading::PgReading(PgReading&&) noexcept = default;
PgReading& PgReading::operator=(PgReading&&) noexcept = default;

PgReading::~PgReading() {
  if (store_ && failed_.empty()) RollBack(store_->connection());
}

platform::Outcome<PgReading> PgReading::Open(const std::string& conninfo,
                                             std::string_view program) {
  auto opened = PgStore::Open(conninfo, program);
  if (!opened) return opened.failure();
  PgReading reading(std::move(*opened));
  if (auto began = BeginTransaction(reading.store_->connection(), Transaction::Read,
                                    "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
      !began) {
    reading.failed_ = began.message();
    return began.failure();
  }
  return reading;
}

platform::Failure PgReading::fail(platform::Failure failure) {
  failed_ = failure.message;
  return failure;
}

platform::Outcome<PgReading::Kind*> PgReading::kind(RecordKind which) {
  if (!failed_.empty()) return platform::Failure{failed_};
  auto& held = kinds_[static_cast<std::size_t>(which)];
  if (held) return held.get();
  const KindTable& table = TableOf(which);
  auto kind = std::make_unique<Kind>();
  auto read = CopyRowsOut(store_->connection(),
                          std::string("COPY (SELECT ") + table.key + " FROM " + table.table +
                              (*table.rows ? std::string(" WHERE ") + table.rows : "") +
                              " ORDER BY " + table.order + ") TO STDOUT (FORMAT binary)",
                          [&](CopyFields fields) -> platform::Outcome<> {
                            if (fields.size() != 1) return platform::Failure{"unexpected rows"};
                            kind->keys.push_back(BinaryNumber(fields[0]));
                            return {};
                          });
  if (!read) return fail(read.failure());
  held = std::move(kind);
  return held.get();
}

platform::Outcome<std::size_t> PgReading::count(RecordKind which) {
  auto kind = this->kind(which);
  if (!kind) return kind.failure();
  return (*kind)->keys.size();
}

platform::Outcome<> PgReading::read(RecordKind which, std::size_t first,
                                    std::span<std::uint8_t> into) {
  auto found = kind(which);
  if (!found) return found.failure();
  Kind& kind = **found;
  const KindTable& table = TableOf(which);
  const std::size_t count = into.size() / table.size;
  if (first > kind.keys.size() || count > kind.keys.size() - first)
    return platform::Failure{"the database holds no such " + std::string(table.table) + " rows"};
  std::size_t done = 0;
  while (done < count) {
    const std::size_t at = first + done;
    const std::size_t inPiece = kind.piece.size() / table.size;
    if (at < kind.pieceFirst || at >= kind.pieceFirst + inPiece) {
      // A piece from `at` on: what is asked for, and when the reading goes on in file order
      // after the last piece, what follows it too; a record asked for out of that order is
      // fetched without the ones after it.
      const bool onward = !kind.piece.empty() && at == kind.pieceFirst + inPiece;
      const std::size_t n = std::min(
          {kind.keys.size() - at, onward ? kind.keys.size() : count - done, PieceRecords(table)});
      std::string keys = "{";
      for (std::size_t i = 0; i < n; ++i)
        keys += (i ? "," : "") + std::to_string(kind.keys[at + i]);
      keys += "}";
      const PgValue values[] = {PgValue::Text(std::move(keys))};
      auto rows = store_->connection().run(
          std::string("SELECT t.record FROM unnest($1::bigint[]) WITH ORDINALITY AS k(key, at) "
                      "JOIN ") +
              table.table + " t ON t." + table.key + " = k.key ORDER BY k.at",
          values, PgResults::Binary);
      if (!rows.ok()) return fail(ReadFailure(rows.failure));
      if (static_cast<std::size_t>(rows.value->rows()) != n)
        return fail(platform::Failure{"the database's " + std::string(table.table) +
                                      " rows changed during a reading of one moment"});
      kind.piece.resize(n * table.size);
      kind.pieceFirst = at;
      for (std::size_t i = 0; i < n; ++i) {
        const auto bytes = rows.value->binaryBytes(static_cast<int>(i), 0);
        if (bytes.size() != table.size)
          return fail(platform::Failure{"a row of " + std::string(table.table) +
                                        " holds no record of " + std::to_string(table.size) +
                                        " bytes"});
        std::memcpy(kind.piece.data() + i * table.size, bytes.data(), table.size);
      }
    }
    const std::size_t offset = at - kind.pieceFirst;
    const std::size_t n = std::min(count - done, kind.piece.size() / table.size - offset);
    std::memcpy(into.data() + done * table.size, kind.piece.data() + offset * table.size,
                n * table.size);
    done += n;
  }
  return {};
}

}  // namespace store
