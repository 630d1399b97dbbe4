#include "store/pg_attendance.h"

#include <algorithm>
#include <map>

#include "records/attendance_index.h"
#include "store/pg_columns.h"
#include "store/pg_rows.h"
#include "store/pg_transaction.h"
#include "store/store_messages.h"

namespace store {

namespace {

// The last record of each visit of a scope, index and reason records aside: of the visit
// $2, and of the visits of the child $1 (the visit's child when $1 is NULL) whose last
// record leaves the child here, each with the record that opened it. The child's records
// are read from the index by child alone; a visit whose last record under the child's name
// leaves the child here is looked up once more for a later record under another name (a
// rename). With them the name, the count of rewrites and the last record's number, one row
// when the scope holds no visit.
constexpr const char* kScopeRecords =
    "WITH named AS (SELECT coalesce($1::text, (SELECT child_name FROM attendance "
    "  WHERE visit = $2::bigint AND time_in <> 'INDEX' AND time_in <> 'WHY' "
    "  ORDER BY record_order DESC LIMIT 1)) AS name), "
    "here AS (SELECT c.record_order FROM (SELECT DISTINCT ON (a.visit) a.visit, "
    "    a.record_order, a.date_out_digits FROM attendance a, named "
    "    WHERE a.child_name = named.name AND a.time_in <> 'INDEX' AND a.time_in <> 'WHY' "
    "    ORDER BY a.visit, a.record_order DESC) c "
    "  WHERE c.date_out_digits = '' AND NOT EXISTS (SELECT 1 FROM attendance b "
    "    WHERE b.visit = c.visit AND b.record_order > c.record_order "
    "      AND b.time_in <> 'INDEX' AND b.time_in <> 'WHY')), "
    "asked AS (SELECT max(record_order) AS record_order FROM attendance "
    "  WHERE visit = $2::bigint AND time_in <> 'INDEX' AND time_in <> 'WHY'), "
    "scoped AS (SELECT r.record_order, r.record FROM attendance r "
    "  WHERE r.record_order IN (SELECT record_order FROM here UNION "
    "      SELECT record_order FROM asked) "
    "    AND EXISTS (SELECT 1 FROM attendance o WHERE o.record_order = r.visit + 1 "
    "      AND o.visit = r.visit AND o.time_in <> 'INDEX' AND o.time_in <> 'WHY')) "
    "SELECT r.count, named.name, "
    "  (SELECT coalesce(max(record_order), 0) FROM attendance), s.record_order, s.record "
    "FROM attendance_rewrites r CROSS JOIN named LEFT JOIN scoped s ON true";

// The last index record that serves a first look from $1 (an index of that day or an
// earlier one), searched from the table's end as the folder's file is; the index's day is
// where a visit's record holds its date out.
constexpr const char* kLastIndex =
    "SELECT record_order, record FROM attendance WHERE time_in = 'INDEX' "
    "AND date_out <= $1::date ORDER BY record_order DESC LIMIT 1";
// The table's last index record, whatever its day.
constexpr const char* kLatestIndex =
    "SELECT record_order, record FROM attendance WHERE time_in = 'INDEX' "
    "ORDER BY record_order DESC LIMIT 1";
// The records of the row numbers in $1 (an array), of the row $1, and those after row $1.
constexpr const char* kRecordsListed =
    "SELECT record_order, record FROM attendance WHERE record_order = ANY($1::bigint[])";
constexpr const char* kRecordAt = "SELECT record FROM attendance WHERE record_order = $1::bigint";
constexpr const char* kRecordsFrom =
    "SELECT record FROM attendance WHERE record_order > $1::bigint ORDER BY record_order";

// Under the table's lock: the count of rewrites, the last record's number, and whether a
// record of the child $1 or of the visits $2 came after record $3.
constexpr const char* kScopeCheck =
    "SELECT (SELECT count FROM attendance_rewrites), coalesce(max(record_order), 0), "
    "  EXISTS (SELECT 1 FROM attendance WHERE record_order > $3::bigint "
    "    AND (child_name = $1::text OR visit = ANY($2::bigint[]))) "
    "FROM attendance";

// A change of one child's visits takes the table for numbering its records, and lets it go
// at a commit that does not wait for the disk; it is told as done after waitForDisk.
constexpr const char* kCommitWithoutWaiting = "SET LOCAL synchronous_commit TO off";

// The ids as one array value: "{1,2,3}".
std::string ArrayText(const std::vector<std::uint32_t>& ids) {
  std::string array = "{";
  for (const std::uint32_t id : ids) array += (array.size() > 1 ? "," : "") + std::to_string(id);
  return array + "}";
}

}  // namespace

platform::Outcome<records::AttendanceFold> PgAttendance::fold() {
  auto rows =
      connection_.run("SELECT record FROM attendance ORDER BY record_order", {}, PgResults::Binary);
  if (!rows.ok()) return ReadFailure(rows.failure);
  records::AttendanceFold fold;
  // Rows reach the fold in record_order, and one unreadable record fails the whole read.
  for (int row = 0; row < rows.value->rows(); ++row) {
    auto record = RecordFromRow<records::AttendanceBytes>(rows.value->binaryBytes(row, 0));
    if (!record) return record.failure();
    fold.add(*record);
  }
  return fold;
}

platform::Outcome<std::optional<PgAttendance::ScopeReading>> PgAttendance::readScope(
    const Scope& scope) {
  const PgValue values[] = {
      scope.childName ? AttendanceNameValue(records::VisitName(*scope.childName)) : PgValue::Null(),
      scope.visit ? PgValue::Number(*scope.visit) : PgValue::Null()};
  auto rows = connection_.run(kScopeRecords, values, PgResults::Binary);
  if (!rows.ok()) return ReadFailure(rows.failure);
  const PgResult& result = *rows.value;
  ScopeReading reading;
  reading.rewrites = result.number(0, 0);
  reading.name = result.isNull(0, 1) ? std::nullopt : std::optional(result.text(0, 1));
  reading.last = result.number(0, 2);
  std::vector<std::pair<std::uint64_t, records::AttendanceBytes>> listed;
  records::AttendanceIndex index{{1900, 1, 1}, 0, {}};
  for (int row = 0; row < result.rows() && !result.isNull(row, 3); ++row) {
    auto record = RecordFromRow<records::AttendanceBytes>(result.binaryBytes(row, 4));
    if (!record) return record.failure();
    const auto n = static_cast<std::uint64_t>(result.number(row, 3) - 1);
    listed.emplace_back(n, *record);
    index.listed.push_back(static_cast<std::uint32_t>(n));
    index.from = std::max<std::uint32_t>(index.from, static_cast<std::uint32_t>(n + 1));
    const auto visit = records::VisitOfRecord(*record);
    if (!visit) return std::optional<ScopeReading>{};  // the whole reading tells what is wrong
    reading.visits.push_back(visit->id);
  }
  // Kept whatever day they ended: the fold offers every visit of the scope. The query
  // found the record that opened each.
  auto fold = records::AttendanceFold::IndexedOf(index, listed, {}, index.day,
                                                 [](std::uint32_t) { return true; });
  if (!fold) return std::optional<ScopeReading>{};
  reading.fold = std::move(*fold);
  return std::optional(std::move(reading));
}

platform::Outcome<records::AttendanceReading> PgAttendance::read() {
  auto visits = fold();
  if (!visits) return visits.failure();
  return visits->reading();
}

platform::Outcome<std::optional<records::AttendanceFold>> PgAttendance::indexedFold(
    const platform::CalendarDate& from) {
  using Found = std::optional<records::AttendanceFold>;
  const PgValue day[] = {PgValue::Text(platform::IsoText(from))};
  auto last = connection_.run(kLastIndex, day, PgResults::Binary);
  if (!last.ok()) return ReadFailure(last.failure);
  if (last.value->rows() == 0) return Found{};
  const auto at = static_cast<std::uint64_t>(last.value->number(0, 0) - 1);
  auto indexBytes = RecordFromRow<records::AttendanceBytes>(last.value->binaryBytes(0, 1));
  if (!indexBytes) return Found{};
  const auto index = records::IndexOfRecord(*indexBytes, at);
  if (!index || from < index->day) return Found{};

  // Rows are numbered from 1, records from 0; a listed record comes before the index.
  std::vector<std::uint32_t> rows;
  for (const std::uint32_t n : index->listed) rows.push_back(n + 1);
  const PgValue listedValue[] = {PgValue::Text(ArrayText(rows))};
  auto listedRows = connection_.run(kRecordsListed, listedValue, PgResults::Binary);
  if (!listedRows.ok()) return ReadFailure(listedRows.failure);
  std::map<std::uint64_t, records::AttendanceBytes> found;
  for (int row = 0; row < listedRows.value->rows(); ++row) {
    auto record = RecordFromRow<records::AttendanceBytes>(listedRows.value->binaryBytes(row, 1));
    if (!record) return Found{};
    found.emplace(static_cast<std::uint64_t>(listedRows.value->number(row, 0) - 1), *record);
  }
  // In the index's order, as the folder's first look takes them.
  std::vector<std::pair<std::uint64_t, records::AttendanceBytes>> listed;
  for (const std::uint32_t n : index->listed) {
    const auto at = found.find(n);
    if (at == found.end()) return Found{};
    listed.emplace_back(n, at->second);
  }

  const PgValue stretchFrom[] = {PgValue::Number(index->from)};
  auto stretchRows = connection_.run(kRecordsFrom, stretchFrom, PgResults::Binary);
  if (!stretchRows.ok()) return ReadFailure(stretchRows.failure);
  std::vector<std::uint8_t> stretch;
  stretch.reserve(static_cast<std::size_t>(stretchRows.value->rows()) *
                  records::kAttendanceRecordSize);
  for (int row = 0; row < stretchRows.value->rows(); ++row) {
    const auto bytes = stretchRows.value->binaryBytes(row, 0);
    if (bytes.size() != records::kAttendanceRecordSize) return Found{};
    stretch.insert(stretch.end(), bytes.begin(), bytes.end());
  }
  // Whether a record before the stretch opens a visit: asked of the few records a later
  // one changes that the index does not list.
  std::optional<platform::Failure> failed;
  const records::AttendanceFold::OpeningCheck opens = [&](std::uint32_t id) {
    const PgValue number[] = {PgValue::Number(std::int64_t{id} + 1)};
    auto one = connection_.run(kRecordAt, number, PgResults::Binary);
    if (!one.ok()) {
      if (!failed) failed = ReadFailure(one.failure);
      return false;
    }
    if (one.value->rows() == 0) return false;
    const auto record = RecordFromRow<records::AttendanceBytes>(one.value->binaryBytes(0, 0));
    const auto visit = record ? records::VisitOfRecord(*record) : std::nullopt;
    return visit && visit->id == id;
  };
  auto fold = records::AttendanceFold::IndexedOf(*index, listed, stretch, from, opens);
  if (failed) return *failed;
  return fold;
}

platform::Outcome<std::vector<records::Visit>> PgAttendance::recent(
    const platform::CalendarDate& from) {
  // Read as one snapshot, so that the index, what it lists and its stretch belong together.
  std::optional<records::AttendanceFold> kept;
  auto read = InTransaction(
      connection_, Transaction::Read,
      [&]() -> platform::Outcome<> {
        auto indexed = indexedFold(from);
        if (!indexed) return indexed.failure();
        kept = std::move(*indexed);
        if (kept) return {};
        // No index serves the day (visits recorded on the database write none; a file
        // written before indexes has none): the whole table.
        auto whole = fold();
        if (!whole) return whole.failure();
        kept = std::move(*whole);
        return {};
      },
      "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
  if (!read) return read.failure();
  if (!day_ || *day_ < from) day_ = from;
  return kept->recent(from);
}

platform::Outcome<std::int64_t> PgAttendance::leadWithIndex(const records::AttendanceFold& now,
                                                            std::int64_t records) {
  if (!day_ || (indexed_ && !(*indexed_ < *day_))) return records;
  auto latest = connection_.run(kLatestIndex, {}, PgResults::Binary);
  if (!latest.ok()) return ReadFailure(latest.failure);
  if (latest.value->rows() > 0) {
    const auto bytes = RecordFromRow<records::AttendanceBytes>(latest.value->binaryBytes(0, 1));
    const auto at = static_cast<std::uint64_t>(latest.value->number(0, 0) - 1);
    const auto index = bytes ? records::IndexOfRecord(*bytes, at) : std::nullopt;
    if (index) indexed_ = index->day;
    if (index && !(index->day < *day_)) return records;
  }
  // The index accounts for every visit still open or ended on the day: a fold of one
  // child's visits cannot tell them, so they are read afresh (from the last index that
  // serves the day, else the whole table: once, on a table that has none yet).
  std::optional<records::AttendanceFold> fresh;
  if (now.keptFrom()) {
    auto indexed = indexedFold(*day_);
    if (!indexed) return indexed.failure();
    fresh = std::move(*indexed);
    if (!fresh) {
      auto whole = fold();
      if (!whole) return whole.failure();
      fresh = std::move(*whole);
    }
  }
  const records::AttendanceFold& visits = fresh ? *fresh : now;
  if (visits.reading().wholeRecords != static_cast<std::uint64_t>(records)) return records;
  const auto index = visits.indexFor(*day_);
  if (!index) return records;
  if (auto inserted = InsertAttendance(connection_, records + 1, records::IndexRecordOf(*index));
      !inserted)
    return inserted.failure();
  indexed_ = day_;
  return records + 1;
}

platform::Outcome<std::int64_t> PgAttendance::append(const records::AttendanceFold& now,
                                                     std::vector<records::Visit>& visits,
                                                     std::int64_t records) {
  if (visits.empty()) return records;
  auto led = leadWithIndex(now, records);
  if (!led) return led.failure();
  records = *led;
  // A new visit is numbered by the place of its record.
  const auto appended = records::ChangeRecords(now, visits, static_cast<std::uint64_t>(records));
  for (std::size_t k = 0; k < appended.size(); ++k) {
    const auto order = records + static_cast<std::int64_t>(k) + 1;
    if (auto inserted = InsertAttendance(connection_, order, appended[k]); !inserted)
      return inserted.failure();
  }
  return records + static_cast<std::int64_t>(appended.size());
}

// A transaction that locks a row writes to the log, and its commit waits until the log is
// on the disk up to its own end: past the commit of the change before it on this connection.
// The doors waiting at once are served by one flush. A row removed meanwhile was removed by
// a change committed later, which waited for the disk the same.
platform::Outcome<> PgAttendance::waitForDisk(std::int64_t record) {
  auto waited = connection_.runScript("BEGIN; SELECT 1 FROM attendance WHERE record_order = " +
                                      std::to_string(record) + " FOR KEY SHARE; COMMIT");
  if (waited.ok()) return {};
  RollBack(connection_);
  // The change is in the table; only whether it reached the disk is unknown.
  if (waited.failure.kind != PgFailure::Refused)
    return platform::Failure{LostDuringCommitMessage()};
  return platform::Failure{
      "The change was stored, but the database did not confirm that it is "
      "on its disk: " +
      waited.failure.message};
}

platform::Outcome<std::vector<records::Visit>> PgAttendance::changeInTransaction(
    const VisitsDecision& decide) {
  auto now = fold();
  if (!now) return now.failure();
  auto visits = decide(*now);
  if (!visits) return visits.failure();
  if (auto appended = append(*now, *visits, static_cast<std::int64_t>(now->reading().wholeRecords));
      !appended)
    return appended.failure();
  return visits;
}

platform::Outcome<std::vector<records::Visit>> PgAttendance::changeVisits(
    const VisitsDecision& decide) {
  std::vector<records::Visit> made;
  auto changed = InTransaction(
      connection_, Transaction::Change,
      [&]() -> platform::Outcome<> {
        auto visits = changeInTransaction(decide);
        if (!visits) return visits.failure();
        made = std::move(*visits);
        return {};
      },
      std::string("BEGIN; ") + kLockAttendance);
  if (!changed) {
    indexed_.reset();  // an index written in the change was rolled back with it
    return changed.failure();
  }
  return made;
}

// The scope is read and decided on before the table is taken, so that doors changing
// different children decide at the same time; taken, the table is asked whether the scope
// changed meanwhile (then it is read and decided on again, now held still). The table is
// held from the numbering of the new records to the commit, as every appended record is
// numbered by its place; the wait for the disk comes after, so that the next door numbers
// its records meanwhile.
platform::Outcome<std::vector<records::Visit>> PgAttendance::changeVisitsOf(
    const Scope& scope, const VisitsDecision& decide) {
  std::vector<records::Visit> made;
  std::int64_t last = 0;
  bool whole = false;
  auto changed = InTransaction(connection_, Transaction::Change, [&]() -> platform::Outcome<> {
    auto reading = readScope(scope);
    if (!reading) return reading.failure();
    if (!*reading) {
      whole = true;
      return platform::Failure{""};
    }
    auto visits = decide((*reading)->fold);
    if (!visits) return visits.failure();
    if (visits->empty()) return {};
    auto taken = connection_.runScript(std::string(kCommitWithoutWaiting) + "; " + kLockAttendance);
    if (!taken.ok()) return ChangeFailure(taken.failure);
    const PgValue values[] = {(*reading)->name ? PgValue::Text(*(*reading)->name) : PgValue::Null(),
                              PgValue::Text(ArrayText((*reading)->visits)),
                              PgValue::Number((*reading)->last)};
    auto check = connection_.run(kScopeCheck, values);
    if (!check.ok()) return ChangeFailure(check.failure);
    std::int64_t records = check.value->number(0, 1);
    if (check.value->number(0, 0) != (*reading)->rewrites || check.value->text(0, 2) == "t") {
      reading = readScope(scope);
      if (!reading) return reading.failure();
      if (!*reading) {
        whole = true;
        return platform::Failure{""};
      }
      visits = decide((*reading)->fold);
      if (!visits) return visits.failure();
      records = (*reading)->last;
    }
    auto appended = append((*reading)->fold, *visits, records);
    if (!appended) return appended.failure();
    last = *appended;
    made = std::move(*visits);
    return {};
  });
  if (whole) return changeVisits(decide);
  if (!changed) {
    indexed_.reset();
    return changed.failure();
  }
  if (last > 0)
    if (auto kept = waitForDisk(last); !kept) return kept.failure();
  return made;
}

}  // namespace store
