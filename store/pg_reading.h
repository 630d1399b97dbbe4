// The database's records at one moment, for a program that only reads them: one read-only
// REPEATABLE READ transaction, held open until the reading ends, so that every table is
// read at the moment of its first statement whatever commits meanwhile. No table is held:
// each kind of record keeps only the keys of its rows in file order, and its records are
// fetched where they are asked for, a mebibyte at most a statement.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/outcome.h"
#include "store/pg_store.h"

namespace store {

// The kinds of record a store holds, each in the order of its data file.
enum class RecordKind {
  Children,
  Archived,
  History,
  Provider,
  Notes,
  Attendance,
  Families,
  Entries,
  Billing
};
inline constexpr RecordKind kRecordKinds[] = {
    RecordKind::Children, RecordKind::Archived, RecordKind::History,
    RecordKind::Provider, RecordKind::Notes,    RecordKind::Attendance,
    RecordKind::Families, RecordKind::Entries,  RecordKind::Billing};
// The bytes of one record of the kind.
std::size_t RecordSizeOf(RecordKind kind);
struct KindTable;

class PgReading {
 public:
  // Connects as `program`, readies the schema as PgStore::Open does, and begins the reading.
  static platform::Outcome<PgReading> Open(const std::string& conninfo, std::string_view program);
  PgReading(PgReading&&) noexcept;
  PgReading& operator=(PgReading&&) noexcept;
  ~PgReading();  // ends the transaction, which changed nothing

  // How many records of the kind there are.
  platform::Outcome<std::size_t> count(RecordKind kind);
  // Reads the records from the `first` on into `into`, whole records back to back (as many as
  // it holds); a failure when they are not there, or the reading failed before. A reading
  // that goes on where the last one ended is given a mebibyte at a time.
  platform::Outcome<> read(RecordKind kind, std::size_t first, std::span<std::uint8_t> into);
  // Reads the records at those places of the file order, in that order, back to back: a
  // mebibyte of them by their keys a statement, wherever they lie.
  platform::Outcome<> readAt(RecordKind kind, std::span<const std::uint64_t> positions,
                             std::span<std::uint8_t> into);
  // Reads the first `head` bytes of each record from the `first` on, back to back into `into`
  // (as many heads as it holds): what a reading of a few fields of every record moves.
  platform::Outcome<> readHeads(RecordKind kind, std::size_t first, std::size_t head,
                                std::span<std::uint8_t> into);

 private:
  struct Kind;
  explicit PgReading(PgStore store);
  platform::Outcome<Kind*> kind(RecordKind which);
  // The records (with `head`, their first `head` bytes) at those places, or of the `count`
  // from `at` on, into `into`: a statement, its rows joined into one value.
  platform::Outcome<> fetchKeyed(Kind& kind, const KindTable& table,
                                 std::span<const std::uint64_t> positions, std::size_t head,
                                 std::span<std::uint8_t> into);
  platform::Outcome<> fetchRange(Kind& kind, const KindTable& table, std::size_t at,
                                 std::size_t count, std::size_t head, std::span<std::uint8_t> into);
  platform::Outcome<> take(const PgResult& rows, const KindTable& table,
                           std::span<std::uint8_t> into);
  platform::Failure fail(platform::Failure failure);

  std::unique_ptr<PgStore> store_;
  std::vector<std::unique_ptr<Kind>> kinds_;  // by RecordKind, made when first asked for
  // Once a statement failed the transaction is gone (a broken connection would be made
  // again outside it), so every later call gives the same failure.
  std::string failed_;
};

}  // namespace store
