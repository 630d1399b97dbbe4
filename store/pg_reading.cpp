/*
 * Serves records by position, as if each kind were a file of fixed-size records, out of one
 * read-only transaction. On the first use of a kind, kind() lists the keys of its rows in file
 * order, and a position is from then on an index into that list. read, readHeads and readAt check
 * the positions, fetchRange and fetchKeyed turn them into keys and a query, and take checks the
 * length of the answer before copying it. Kinds with a select of their own are held in memory
 * whole instead. A failed query is remembered in failed_, and later calls return it without asking
 * the database again.
 */
#include "store/pg_reading.h"

#include <algorithm>
#include <cstring>

#include "records/attendance_record.h"
#include "records/child_record.h"
#include "records/ledger_record.h"
#include "records/payment_history.h"
#include "records/small_records.h"
#include "store/pg_billing.h"
#include "store/pg_copy.h"
#include "store/pg_transaction.h"
#include "store/store_messages.h"

namespace store {

// Where a kind of record is kept: its table, the key of its rows, the column of the file
// order and which rows of the table are of the kind. All of it the program's own words.
struct KindTable {
  RecordKind kind;
  const char* table;
  const char* key;
  // Where this names the same column as `key`, neighbouring positions are a range of keys and are
  // fetched with BETWEEN. Those queries leave out the `rows` condition, so a kind that has one
  // needs a key other than its order, or rows of another kind could fall into the range.
  const char* order;
  const char* rows;  // a condition, or empty for every row
  std::size_t size;
  // For a file whose records come from several rows or tables: the rows of (order, record)
  // in file order, read whole when first asked for (such files are read whole).
  const char* whole = nullptr;
};

// A billed entry's detail record after its entry's, as the entries file holds them.
constexpr const char* kEntriesSelect =
    "SELECT entry, record FROM (SELECT entry, 0 AS part, record FROM ledger_entry UNION ALL "
    "SELECT entry, 1, billed_record FROM ledger_entry WHERE billed_record IS NOT NULL) r "
    "ORDER BY entry, part";

// Each RecordKind needs a row here, since TableOf dereferences what it finds. The enum's values
// must also stay below the number of rows, because kinds_ has one slot for each row and is indexed
// by the value. The order of the rows is free, as TableOf searches them.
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
    {RecordKind::Entries, "ledger_entry", "entry", "entry", "", records::kEntryRecordSize,
     kEntriesSelect},
    {RecordKind::Billing, "billing_settings", "", "", "", records::kBillingRecordSize,
     kBillingRecordsSelect},
};

namespace {

const KindTable& TableOf(RecordKind kind) {
  return *std::ranges::find(kTables, kind, &KindTable::kind);
}

// The records fetched at a time beyond those asked for: about a mebibyte.
constexpr std::size_t kPieceBytes = 1024 * 1024;

// Rounded down, but at least one, so that the loops move on even for a record larger than a piece.
// Records of 1000 bytes go 1048 to a piece.
std::size_t PieceRecords(const KindTable& table) {
  return std::max<std::size_t>(1, kPieceBytes / table.size);
}

}  // namespace

std::size_t RecordSizeOf(RecordKind kind) {
  return TableOf(kind).size;
}

// What is held of one kind. The piece is a window on the file: it covers the records from
// pieceFirst on, as many as its bytes divided by the record size. For a kind read whole the window
// starts at 0 and covers everything, so read() finds each record in it.
struct PgReading::Kind {
  std::vector<std::int64_t> keys;  // of every row, in file order
  std::vector<std::uint8_t> piece;
  std::size_t pieceFirst = 0;  // the record the piece begins with
};

// The slots of kinds_ start empty and are filled by kind() when a kind is first asked for.
PgReading::PgReading(PgStore store)
    : store_(std::make_unique<PgStore>(std::move(store))), kinds_(std::size(kTables)) {}
PgReading::PgReading(PgReading&&) noexcept = default;
PgReading& PgReading::operator=(PgReading&&) noexcept = default;

// Rolls back only where a transaction is open and unharmed: a reading that was moved from has no
// store, and a failed BEGIN or query has set failed_.
PgReading::~PgReading() {
  if (store_ && failed_.empty()) RollBack(store_->connection());
}

platform::Outcome<PgReading> PgReading::Open(const std::string& conninfo,
                                             std::string_view program) {
  auto opened = PgStore::Open(conninfo, program);
  if (!opened) return opened.failure();
  PgReading reading(std::move(*opened));
  // At this isolation level the queries share one snapshot, taken by the first of them, so the
  // keys listed early still match the rows fetched later while others commit changes. At
  // PostgreSQL's default level each statement would see its own moment.
  if (auto began = BeginTransaction(reading.store_->connection(), Transaction::Read,
                                    "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
      !began) {
    // Set before returning, since `reading` is destroyed on the way out and its destructor would
    // otherwise roll back a transaction that never began.
    reading.failed_ = began.message();
    return began.failure();
  }
  return reading;
}

// Makes the failure lasting and hands it back, so callers can write return fail(...). It is for
// failed queries and answers of the wrong length: after an SQL error PostgreSQL refuses further
// statements in the transaction anyway. A request for positions out of range does not come through
// here and leaves the reading usable.
platform::Failure PgReading::fail(platform::Failure failure) {
  failed_ = failure.message;
  return failure;
}

// The slot is filled only after the rows were read to the end, so a half-read list of keys is
// never used. The pointer returned stays the reading's own.
platform::Outcome<PgReading::Kind*> PgReading::kind(RecordKind which) {
  if (!failed_.empty()) return platform::Failure{failed_};
  auto& held = kinds_[static_cast<std::size_t>(which)];
  if (held) return held.get();
  const KindTable& table = TableOf(which);
  auto kind = std::make_unique<Kind>();
  if (table.whole) {
    // Every record at once, held as the piece; the keys only count them.
    auto read = CopyRowsOut(
        store_->connection(), std::string("COPY (") + table.whole + ") TO STDOUT (FORMAT binary)",
        [&](CopyFields fields) -> platform::Outcome<> {
          // The piece is addressed by position times record size, so a single record of another
          // length would shift all that follow it.
          if (fields.size() != 2 || fields[1].size() != table.size)
            return platform::Failure{"a row of " + std::string(table.table) +
                                     " holds no record of " + std::to_string(table.size) +
                                     " bytes"};
          // Simply 0, 1, 2 and so on; these keys never reach a query, because kinds read whole are
          // answered from the piece.
          kind->keys.push_back(static_cast<std::int64_t>(kind->keys.size()));
          kind->piece.insert(kind->piece.end(), fields[1].begin(), fields[1].end());
          return {};
        });
    if (!read) return fail(read.failure());
    held = std::move(kind);
    return held.get();
  }
  // For the roster this gives COPY (SELECT child_id FROM child WHERE shelf = 'roster' ORDER BY
  // file_order) TO STDOUT (FORMAT binary). Only keys are fetched, eight bytes a row in memory, and
  // the records wait until they are asked for.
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

// Counts records, not table rows: for the entries a billed entry counts twice, once for its detail
// record.
platform::Outcome<std::size_t> PgReading::count(RecordKind which) {
  auto kind = this->kind(which);
  if (!kind) return kind.failure();
  return (*kind)->keys.size();
}

// Expects one row with one value, the records joined end to end. string_agg over no rows gives
// null, which is taken as no bytes, so missing rows show as a wrong length and `into` is left
// untouched.
platform::Outcome<> PgReading::take(const PgResult& rows, const KindTable& table,
                                    std::span<std::uint8_t> into) {
  const auto bytes = rows.rows() == 1 && !rows.isNull(0, 0) ? rows.binaryBytes(0, 0)
                                                            : std::span<const std::uint8_t>{};
  if (bytes.size() != into.size())
    return fail(platform::Failure{"the database's " + std::string(table.table) +
                                  " rows changed during a reading of one moment"});
  std::memcpy(into.data(), bytes.data(), bytes.size());
  return {};
}

namespace {

// What a piece gives of each record: the record, or its first `head` bytes.
std::string RecordPart(std::size_t head) {
  // A head of 0 stands for the whole record. SQL counts bytes from 1, so a head of 16 gives
  // substring(t.record FROM 1 FOR 16); the queries must name their rows t.
  return head == 0 ? "t.record" : "substring(t.record FROM 1 FOR " + std::to_string(head) + ")";
}

}  // namespace

// The positions must lie within kind.keys, which the callers have checked, and `into` must have
// room for exactly the parts asked for. Positions may come in any order and may repeat.
platform::Outcome<> PgReading::fetchKeyed(Kind& kind, const KindTable& table,
                                          std::span<const std::uint64_t> positions,
                                          std::size_t head, std::span<std::uint8_t> into) {
  // The string_view makes this compare the text; two const char pointers would compare addresses.
  if (std::string_view(table.key) == table.order) {
    // Keyed by the order itself: each run of neighbours is the rows between its first key and
    // its last, found with one look in the index.
    std::string lows = "{", highs = "{";
    // Positions 4, 5, 6, 9 with the keys 20, 25, 26, 40 give the lows {20,40} and the highs
    // {26,40}. Gaps between keys do no harm, as the list holds every row's key and so no unlisted
    // row lies within a run. A repeated position starts a run of its own, and r.at keeps the runs
    // in the order asked for.
    for (std::size_t i = 0; i < positions.size();) {
      std::size_t run = 1;
      while (i + run < positions.size() && positions[i + run] == positions[i] + run) ++run;
      lows += (i ? "," : "") + std::to_string(kind.keys[positions[i]]);
      highs += (i ? "," : "") + std::to_string(kind.keys[positions[i] + run - 1]);
      i += run;
    }
    const PgValue values[] = {PgValue::Text(lows + "}"), PgValue::Text(highs + "}")};
    auto rows = store_->connection().run(
        "SELECT string_agg(" + RecordPart(head) + ", ''::bytea ORDER BY r.at, t." + table.key +
            ") FROM unnest($1::bigint[], $2::bigint[]) WITH ORDINALITY AS r(low, high, at) "
            "CROSS JOIN LATERAL (SELECT " +
            table.key + ", record FROM " + table.table + " WHERE " + table.key +
            " BETWEEN r.low AND r.high) AS t",
        values, PgResults::Binary);
    if (!rows.ok()) return fail(ReadFailure(rows.failure));
    return take(*rows.value, table, into);
  }
  // Children are keyed by child_id but ordered by file_order, so neighbours in the file may have
  // any ids and no range of keys can stand for them.
  std::string keys = "{";
  for (std::size_t i = 0; i < positions.size(); ++i)
    keys += (i ? "," : "") + std::to_string(kind.keys[positions[i]]);
  keys += "}";
  const PgValue values[] = {PgValue::Text(std::move(keys))};
  // Each row found by its key, the pieces joined into one value in the order asked for, so
  // that the rows cost one value to send.
  auto rows = store_->connection().run(
      "SELECT string_agg(" + RecordPart(head) +
          ", ''::bytea ORDER BY k.at) FROM unnest($1::bigint[]) WITH ORDINALITY AS k(key, at) "
          "CROSS JOIN LATERAL (SELECT record FROM " +
          table.table + " WHERE " + table.key + " = k.key) AS t",
      values, PgResults::Binary);
  if (!rows.ok()) return fail(ReadFailure(rows.failure));
  // A key without a row drops out of the join, which makes the value shorter and lets take notice
  // it.
  return take(*rows.value, table, into);
}

// Needs a count of at least 1 and at + count within the keys, since the last key is read at at +
// count - 1.
platform::Outcome<> PgReading::fetchRange(Kind& kind, const KindTable& table, std::size_t at,
                                          std::size_t count, std::size_t head,
                                          std::span<std::uint8_t> into) {
  if (std::string_view(table.key) != table.order) {
    std::vector<std::uint64_t> positions(count);
    for (std::size_t i = 0; i < count; ++i) positions[i] = at + i;
    return fetchKeyed(kind, table, positions, head, into);
  }
  // Keyed by the order itself: the rows between the first key and the last are those.
  const PgValue values[] = {PgValue::Number(kind.keys[at]),
                            PgValue::Number(kind.keys[at + count - 1])};
  auto rows = store_->connection().run(
      "SELECT string_agg(" + RecordPart(head) + ", ''::bytea ORDER BY t." + table.key + ") FROM " +
          table.table + " t WHERE t." + table.key + " BETWEEN $1 AND $2",
      values, PgResults::Binary);
  if (!rows.ok()) return fail(ReadFailure(rows.failure));
  return take(*rows.value, table, into);
}

platform::Outcome<> PgReading::read(RecordKind which, std::size_t first,
                                    std::span<std::uint8_t> into) {
  auto found = kind(which);
  if (!found) return found.failure();
  Kind& kind = **found;
  const KindTable& table = TableOf(which);
  // Whole records only: bytes of `into` after the last one that fits are left as they were.
  const std::size_t count = into.size() / table.size;
  // Compared by subtraction, because first + count could wrap around for a very large `first` and
  // pass.
  if (first > kind.keys.size() || count > kind.keys.size() - first)
    return platform::Failure{"the database holds no such " + std::string(table.table) + " rows"};
  std::size_t done = 0;
  while (done < count) {
    const std::size_t at = first + done;
    const std::size_t inPiece = kind.piece.size() / table.size;
    if (at < kind.pieceFirst || at >= kind.pieceFirst + inPiece) {
      // What is asked for, and when the reading goes on where the last piece ended, a piece
      // of what follows too.
      const bool onward = inPiece > 0 && at == kind.pieceFirst + inPiece;
      // With 10000 records of 1000 bytes, a first read of records 0 to 9 fetches just those 10. A
      // read at 10 then goes on where the piece ended and fetches 1048, so the reads that follow
      // are served from memory. A jump elsewhere again fetches no more than was asked for.
      const std::size_t n = std::min(
          {kind.keys.size() - at, onward ? kind.keys.size() : count - done, PieceRecords(table)});
      kind.piece.resize(n * table.size);
      kind.pieceFirst = at;
      if (auto fetched = fetchRange(kind, table, at, n, 0, kind.piece); !fetched) {
        // The piece was resized before the fetch, so it is emptied here rather than left to pass
        // for records.
        kind.piece.clear();
        return fetched;
      }
    }
    const std::size_t offset = at - kind.pieceFirst;
    // A request may start inside the piece and run past it. With records 0 to 9 held, asking for 5
    // to 14 copies five from offset 5, and the next round, at 10, fetches the following piece.
    const std::size_t n = std::min(count - done, kind.piece.size() / table.size - offset);
    std::memcpy(into.data() + done * table.size, kind.piece.data() + offset * table.size,
                n * table.size);
    done += n;
  }
  return {};
}

// Copies the first `head` bytes of each record, packed without gaps. Unless the kind is held
// whole, they come straight from the database and the piece that read() keeps stays as it is.
platform::Outcome<> PgReading::readHeads(RecordKind which, std::size_t first, std::size_t head,
                                         std::span<std::uint8_t> into) {
  auto found = kind(which);
  if (!found) return found.failure();
  Kind& kind = **found;
  const KindTable& table = TableOf(which);
  // A head of 0 is kept from the division here and refused just below, along with one longer than
  // the record.
  const std::size_t count = head == 0 ? 0 : into.size() / head;
  if (head == 0 || head > table.size || first > kind.keys.size() ||
      count > kind.keys.size() - first)
    return platform::Failure{"the database holds no such " + std::string(table.table) + " rows"};
  if (table.whole) {
    for (std::size_t i = 0; i < count; ++i)
      std::memcpy(into.data() + i * head, kind.piece.data() + (first + i) * table.size, head);
    return {};
  }
  // Counted in heads, not records, so a query brings more of them: 10485 for a head of 100 bytes.
  const std::size_t perPiece = std::max<std::size_t>(1, kPieceBytes / head);
  for (std::size_t done = 0; done < count;) {
    const std::size_t n = std::min(count - done, perPiece);
    if (auto fetched =
            fetchRange(kind, table, first + done, n, head, into.subspan(done * head, n * head));
        !fetched)
      return fetched;
    done += n;
  }
  return {};
}

platform::Outcome<> PgReading::readAt(RecordKind which, std::span<const std::uint64_t> positions,
                                      std::span<std::uint8_t> into) {
  auto found = kind(which);
  if (!found) return found.failure();
  Kind& kind = **found;
  const KindTable& table = TableOf(which);
  // Here the size must match exactly, and every position is checked before the first copy or
  // fetch, since the keys and the piece are indexed without a check from here on.
  if (into.size() != positions.size() * table.size ||
      std::ranges::any_of(positions, [&](std::uint64_t at) { return at >= kind.keys.size(); }))
    return platform::Failure{"the database holds no such " + std::string(table.table) + " rows"};
  if (table.whole) {
    for (std::size_t i = 0; i < positions.size(); ++i)
      std::memcpy(into.data() + i * table.size, kind.piece.data() + positions[i] * table.size,
                  table.size);
    return {};
  }
  // Split so that one answer stays at about a mebibyte. A run of neighbours cut by the split is
  // merely fetched as two. If a later part fails, the earlier ones are already in `into`.
  for (std::size_t done = 0; done < positions.size();) {
    const std::size_t n = std::min(positions.size() - done, PieceRecords(table));
    if (auto fetched = fetchKeyed(kind, table, positions.subspan(done, n), 0,
                                  into.subspan(done * table.size, n * table.size));
        !fetched)
      return fetched;
    done += n;
  }
  return {};
}

}  // namespace store
