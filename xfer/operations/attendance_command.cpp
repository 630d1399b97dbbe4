#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "pages/attendance.h"
#include "records/attendance_reason.h"
#include "records/attendance_record.h"
#include "records/attendance_scan.h"
#include "records/child_names.h"
#include "records/visit_standing.h"
#include "records/visits_by_child.h"
#include "xfer/access/data_folder.h"
#include "xfer/access/record_source.h"
#include "xfer/base/output.h"
#include "xfer/base/usage.h"
#include "xfer/formats/field_text.h"
#include "xfer/formats/table_writers.h"
#include "xfer/operations/attendance_commands.h"
#include "xfer/operations/sheets.h"

namespace xfer {

namespace {

// The date out stands before the time out, as the date in before the time in, so that a
// visit across midnight reads whole.
constexpr std::string_view kVisitColumns[] = {
    "childName",   "date",      "timeIn",    "dateOut", "timeOut", "hours", "broughtBy",
    "collectedBy", "notOnList", "corrected", "voided",  "flagged", "reason"};
constexpr std::size_t kVisitColumnCount = std::size(kVisitColumns);

// One cell of a visit's row: text, a number (none while the child is still there), or a
// flag, which CSV writes as yes or no and JSON as true or false.
struct VisitCell {
  enum Kind { Text, Number, Flag } kind;
  std::string text;  // the text, or the number as written; empty for a number not known yet
  bool flag = false;
};

// The cells of one visit, in the order of kVisitColumns.
std::array<VisitCell, kVisitColumnCount> VisitCells(const records::Visit& v) {
  return {{
      {VisitCell::Text, Utf8(v.childName)},
      {VisitCell::Text, IsoText(v.in.date)},
      {VisitCell::Text, records::TimeText(v.in.minute)},
      {VisitCell::Text, v.out ? IsoText(v.out->date) : std::string()},
      {VisitCell::Text, v.out ? records::TimeText(v.out->minute) : std::string()},
      {VisitCell::Number, v.out ? records::HoursText(records::VisitMinutes(v)) : std::string()},
      {VisitCell::Text, Utf8(v.broughtBy)},
      {VisitCell::Text, Utf8(v.collectedBy)},
      {VisitCell::Flag, {}, v.notOnList},
      {VisitCell::Flag, {}, v.corrected},
      {VisitCell::Flag, {}, v.voided},
      {VisitCell::Flag, {}, records::StandingOf(v, v.in.date) == records::Standing::Flagged},
      {VisitCell::Text, Utf8(v.reason)},
  }};
}

std::string JsonValue(const VisitCell& cell) {
  if (cell.kind == VisitCell::Flag) return cell.flag ? "true" : "false";
  if (cell.kind == VisitCell::Number) return cell.text.empty() ? "null" : cell.text;
  return JsonString(cell.text);
}

// The visits as a table, written row by row as they are given: CSV with a header row, or
// one JSON array of objects.
class VisitTable {
 public:
  VisitTable(Output& out, bool json) : out_(out), json_(json) {
    if (json_) {
      out_ << "[";
      return;
    }
    CsvLine header(out_);
    for (std::string_view column : kVisitColumns) header << column;
    header.end();
  }

  void add(const records::Visit& v) {
    const auto cells = VisitCells(v);
    if (json_) {
      out_ << (empty_ ? "\n  {" : ",\n  {");
      for (std::size_t i = 0; i < kVisitColumnCount; ++i)
        out_ << (i > 0 ? ", " : "") << JsonString(kVisitColumns[i]) << ": " << JsonValue(cells[i]);
      out_ << "}";
    } else {
      CsvLine row(out_);
      for (const VisitCell& cell : cells) {
        if (cell.kind == VisitCell::Flag) {
          row << (cell.flag ? "yes" : "no");
        } else {
          row.cell(cell.text, cell.kind == VisitCell::Text);
        }
      }
      row.end();
    }
    empty_ = false;
  }

  void finish() {
    if (json_) out_ << (empty_ ? "]\n" : "\n]\n");
  }

 private:
  Output& out_;
  bool json_;
  bool empty_ = true;
};

// The attendance file read twice, a piece at a time, never held: once for the record of
// each visit's last state, in the order the visits were opened, then for those records in
// that order. They lie close to one another (a day's sign-outs follow its sign-ins), so the
// pieces last read are kept, a few mebibytes, and most are read once.
class LastStates {
 public:
  // The reading must outlive this: its file is read again.
  explicit LastStates(const Reading& reading) : file_(reading.file(store::RecordKind::Attendance)) {
    if (!file_) return;
    whole_ = file_->size() / records::kAttendanceRecordSize;
    records::AttendanceScan scan(true);
    std::vector<std::uint8_t> piece(std::min(whole_, kPieceRecords) *
                                    records::kAttendanceRecordSize);
    for (std::uint64_t first = 0; first < whole_; first += kPieceRecords) {
      const std::uint64_t count = std::min(kPieceRecords, whole_ - first);
      const std::span<std::uint8_t> read(piece.data(), count * records::kAttendanceRecordSize);
      file_->read(read, first * records::kAttendanceRecordSize);
      scan.add(read);
    }
    states_ = scan.lastStates();
    reasons_ = scan.lastReasons();
  }

  // The records of the visits' last states, in the order the visits were opened.
  const std::vector<std::uint32_t>& inOrder() const { return states_; }

  // The visit whose last state is record `n`, with its last reason.
  records::Visit visit(std::uint32_t n) {
    records::Visit v = *records::VisitOfRecord(record(n));
    if (const auto why = reasons_.find(v.id); why != reasons_.end())
      v.reason = records::ReasonOfRecord(record(why->second))->text;
    return v;
  }

  // Record `n` of the file; it stays until the next call.
  std::span<const std::uint8_t> record(std::uint32_t n) {
    const std::uint64_t piece = n / kPieceRecords;
    auto held =
        std::find_if(held_.begin(), held_.end(), [&](const Held& h) { return h.piece == piece; });
    if (held == held_.end()) {
      if (held_.size() < kPiecesHeld) {
        held_.push_back({piece, {}});
        held = held_.end() - 1;
      } else {
        held = std::min_element(held_.begin(), held_.end(),
                                [](const Held& x, const Held& y) { return x.used < y.used; });
        held->piece = piece;
      }
      const std::uint64_t first = piece * kPieceRecords;
      held->bytes.resize(std::min(kPieceRecords, whole_ - first) * records::kAttendanceRecordSize);
      file_->read(held->bytes, first * records::kAttendanceRecordSize);
    }
    held->used = ++uses_;
    return std::span<const std::uint8_t>(held->bytes)
        .subspan((n - piece * kPieceRecords) * records::kAttendanceRecordSize,
                 records::kAttendanceRecordSize);
  }

 private:
  static constexpr std::uint64_t kPieceRecords = 8192;  // 912 KiB
  static constexpr std::size_t kPiecesHeld = 8;
  struct Held {
    std::uint64_t piece;
    std::vector<std::uint8_t> bytes;
    std::uint64_t used = 0;
  };
  const StoredFile* file_;
  std::uint64_t whole_ = 0;
  std::unordered_map<std::uint32_t, std::uint32_t> reasons_;  // visit -> its last reason
  std::vector<std::uint32_t> states_;
  std::vector<Held> held_;
  std::uint64_t uses_ = 0;
};

// The visits whose last state began in the month, in the order they were opened: the file
// is read a few hundred kilobytes at a time, and only those visits are made.
std::vector<records::Visit> VisitsBegunIn(const Reading& reading, int month, int year) {
  constexpr std::uint64_t kPieceRecords = 256 * 1024 / records::kAttendanceRecordSize;
  std::map<std::uint32_t, records::Visit> kept;
  const StoredFile* file = reading.file(store::RecordKind::Attendance);
  if (!file) return {};
  const std::uint64_t whole = file->size() / records::kAttendanceRecordSize;
  records::AttendanceScan scan(false);
  std::vector<bool> isKept(whole);  // by visit id, so that most records need no look-up
  const auto told = [&](std::uint64_t, std::span<const std::uint8_t> record) {
    const std::uint32_t id = records::VisitIdOfRecord(record);
    if (records::BeginsInMonth(record, month, year)) {
      kept.insert_or_assign(id, *records::VisitOfRecord(record));
      isKept[id] = true;
    } else if (isKept[id]) {
      kept.erase(id);
      isKept[id] = false;
    }
  };
  std::vector<std::uint8_t> piece(std::min(whole, kPieceRecords) * records::kAttendanceRecordSize);
  for (std::uint64_t first = 0; first < whole; first += kPieceRecords) {
    const std::uint64_t count = std::min(kPieceRecords, whole - first);
    const std::span<std::uint8_t> read(piece.data(), count * records::kAttendanceRecordSize);
    file->read(read, first * records::kAttendanceRecordSize);
    scan.add(read, told);
  }
  std::vector<records::Visit> visits;
  visits.reserve(kept.size());
  for (auto& [id, visit] : kept) visits.push_back(std::move(visit));
  return visits;
}

// The month of a sheet as MM/YYYY (a one-digit month too), the whole word; none otherwise.
struct SheetMonth {
  int month = 0, year = 0;
};

bool WholeNumber(std::string_view digits, int& value) {
  const char* end = digits.data() + digits.size();
  const auto [stop, error] = std::from_chars(digits.data(), end, value);
  return error == std::errc() && stop == end;
}

std::optional<SheetMonth> TypedMonth(std::string_view text) {
  const std::size_t slash = text.find('/');
  SheetMonth typed;
  if (slash == std::string_view::npos || !WholeNumber(text.substr(0, slash), typed.month) ||
      !WholeNumber(text.substr(slash + 1), typed.year))
    return std::nullopt;
  if (typed.month < 1 || typed.month > 12 || typed.year < 1900 || typed.year > 9999)
    return std::nullopt;
  return typed;
}

}  // namespace

int RunExportAttendance(const Invocation& run) {
  std::optional<CalendarDate> from, to;
  if (run.options.from && !(from = TypedDate(*run.options.from)))
    throw UsageFailure(run, "--from needs a real date as MM/DD/YYYY");
  if (run.options.to && !(to = TypedDate(*run.options.to)))
    throw UsageFailure(run, "--to needs a real date as MM/DD/YYYY");
  const Reading reading = run.source.read(run.console.folderSteps);
  LastStates visits(reading);
  return DeliverOutput(run, [&](Output& out) {
    VisitTable table(out, run.options.json);
    for (const std::uint32_t n : visits.inOrder()) {
      const auto record = visits.record(n);
      if (from || to) {
        const auto in = records::DateInOfRecord(record);
        if ((from && *in < *from) || (to && *in > *to)) continue;
      }
      table.add(visits.visit(n));
    }
    table.finish();
    return true;
  });
}

int RunAttendanceSheet(const Invocation& run) {
  const auto& operands = run.options.operands;
  const std::optional<SheetMonth> typed =
      operands.size() == 1 ? TypedMonth(operands[0]) : std::nullopt;
  if (!typed) throw UsageFailure(run, "attendance-sheet needs the month as MM/YYYY");
  const int month = typed->month, year = typed->year;
  const Reading reading = run.source.read(run.console.folderSteps);
  const DataSet data = ReadDataSet(reading, true);
  const auto children = ChosenChildren(run, data);
  // Only the month's visits are made, grouped by child.
  const std::vector<records::Visit> monthVisits = VisitsBegunIn(reading, month, year);
  const records::VisitsByChild byChild(monthVisits);
  return DeliverPages(
      run,
      [&](const std::function<void(const Page&)>& take) {
        std::size_t made = 0;
        // The visits are kept by name: children of one name (one archived, one enrolled
        // again) share them and have one sheet.
        std::set<std::string> done;
        for (const records::ChildRecord* child : children) {
          const std::string key = records::NameKey(*child);
          if (!done.insert(key).second) continue;
          const auto visits = byChild.of(key);
          // Every chosen child named with --child has a sheet, the others when they came.
          if (visits.empty() && !run.options.childName) continue;
          for (const Page& page : pages::MonthSheet(visits, key, month, year, data.provider)) {
            take(page);
            ++made;
          }
        }
        return made;
      },
      "no child was signed in that month");
}

}  // namespace xfer
