/*
 * Exports the visits as CSV or JSON and prints the monthly attendance sheets. Both commands check
 * their arguments first, then read the folder and parse the attendance file into visits. The
 * export filters these by sign-in date and passes pointers to one of two writers, which share
 * VisitCells so that both formats carry the same columns. The sheet command groups visits by the
 * child's name key and hands the pages on one at a time.
 */
#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "pages/attendance.h"
#include "records/attendance_record.h"
#include "records/child_names.h"
#include "records/visit_standing.h"
#include "xfer/attendance_commands.h"
#include "xfer/data_folder.h"
#include "xfer/field_text.h"
#include "xfer/output.h"
#include "xfer/sheets.h"
#include "xfer/table_writers.h"
#include "xfer/usage.h"

namespace xfer {

namespace {

// The order is tied to VisitCells, which fills its cells by position. A column added or moved here
// needs the same change there: a cell left out at the end would still compile, as an empty text.
constexpr std::string_view kVisitColumns[] = {"childName", "date",      "timeIn",      "timeOut",
                                              "hours",     "broughtBy", "collectedBy", "notOnList",
                                              "corrected", "voided",    "flagged",     "reason"};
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
  // Times and hours of a visit without a sign-out are empty text, which JSON shows as an empty
  // string for timeOut and as null for hours. Whether a visit is flagged is judged as of its own
  // sign-in date, not today's, so the same records export alike on any day.
  return {{
      {VisitCell::Text, Utf8(v.childName)},
      {VisitCell::Text, IsoText(v.in.date)},
      {VisitCell::Text, records::TimeText(v.in.minute)},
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
  // The number's text goes out unquoted, so an empty one must become null to keep the JSON valid.
  if (cell.kind == VisitCell::Number) return cell.text.empty() ? "null" : cell.text;
  return JsonString(cell.text);
}

void VisitsJson(const std::vector<const records::Visit*>& visits, Output& out) {
  out << "[";
  // Besides placing the commas, `first` tells at the end whether a visit was written: with none
  // the output is [] on one line, otherwise the closing bracket gets its own.
  bool first = true;
  for (const records::Visit* v : visits) {
    out << (first ? "\n  {" : ",\n  {");
    first = false;
    const auto cells = VisitCells(*v);
    for (std::size_t i = 0; i < kVisitColumnCount; ++i)
      out << (i > 0 ? ", " : "") << JsonString(kVisitColumns[i]) << ": " << JsonValue(cells[i]);
    out << "}";
  }
  out << (first ? "]\n" : "\n]\n");
}

void VisitsCsv(const std::vector<const records::Visit*>& visits, Output& out) {
  CsvLine header(out);
  for (std::string_view column : kVisitColumns) header << column;
  header.end();
  for (const records::Visit* v : visits) {
    CsvLine row(out);
    for (const VisitCell& cell : VisitCells(*v)) {
      if (cell.kind == VisitCell::Flag) {
        row << (cell.flag ? "yes" : "no");
      } else {
        // The second argument is true for text and false for hours, so the row can treat the two
        // differently.
        row.cell(cell.text, cell.kind == VisitCell::Text);
      }
    }
    row.end();
  }
}

// The month of a sheet as MM/YYYY (a one-digit month too), the whole word; none otherwise.
struct SheetMonth {
  int month = 0, year = 0;
};

bool WholeNumber(std::string_view digits, int& value) {
  const char* end = digits.data() + digits.size();
  const auto [stop, error] = std::from_chars(digits.data(), end, value);
  // Requiring the parse to stop at the end refuses trailing characters. An empty string, a leading
  // space or plus sign, and a number too large for int are refused as well; a minus sign parses
  // and is left to the range check in TypedMonth.
  return error == std::errc() && stop == end;
}

// Splits at the first slash: 3/2024 and 03/2024 both give month 3 of 2024. 3/24 fails because 24
// is below 1900, and 3/1/2024 fails because "1/2024" is not a whole number.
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

records::AttendanceReading ReadVisits(const platform::FolderSnapshot& folder) {
  const auto bytes = ReadDataFile(folder, records::kAttendanceFileName);
  if (!bytes) return {};
  return records::ReadAttendance(*bytes);
}

int RunExportAttendance(const Invocation& run) {
  std::optional<CalendarDate> from, to;
  // The assignment inside the condition is intended: it keeps the parsed date for the filter below
  // and tests in the same step whether there was one.
  if (run.options.from && !(from = TypedDate(*run.options.from)))
    throw UsageFailure(run, "--from needs a real date as MM/DD/YYYY");
  if (run.options.to && !(to = TypedDate(*run.options.to)))
    throw UsageFailure(run, "--to needs a real date as MM/DD/YYYY");
  const records::AttendanceReading reading =
      ReadVisits(ReadFolder(run.source.dir(), run.console.folderSteps));
  // These point into `reading.visits`, so `reading` must stay alive and unchanged until the output
  // is delivered.
  std::vector<const records::Visit*> visits;
  for (const records::Visit& v : reading.visits)
    if ((!from || v.in.date >= *from) && (!to || v.in.date <= *to)) visits.push_back(&v);
  return DeliverOutput(run, [&](Output& out) {
    if (run.options.json) {
      VisitsJson(visits, out);
    } else {
      VisitsCsv(visits, out);
    }
    return true;
  });
}

int RunAttendanceSheet(const Invocation& run) {
  const auto& operands = run.options.operands;
  const std::optional<SheetMonth> typed =
      operands.size() == 1 ? TypedMonth(operands[0]) : std::nullopt;
  if (!typed) throw UsageFailure(run, "attendance-sheet needs the month as MM/YYYY");
  const int month = typed->month, year = typed->year;
  // Children and visits come from this one snapshot, so the sheets cannot mix two states of the
  // folder.
  const platform::FolderSnapshot folder = ReadFolder(run.source.dir(), run.console.folderSteps);
  const DataSet data = ReadDataSet(folder, true);
  const auto children = ChosenChildren(run, data);
  const records::AttendanceReading reading = ReadVisits(folder);
  return DeliverPages(
      run,
      [&](const std::function<void(const Page&)>& take) {
        std::size_t made = 0;
        // The visits are kept by name: children of one name (one archived, one enrolled
        // again) share them and have one sheet.
        std::set<std::string> done;
        for (const records::ChildRecord* child : children) {
          const std::string key = records::NameKey(*child);
          // The insert fails for a name key already handled, which skips the later record of that
          // name.
          if (!done.insert(key).second) continue;
          const auto visits = records::VisitsOf(reading.visits, key);
          // A visit belongs to the month of its sign-in. The test only decides whether a sheet is
          // made; MonthSheet is given the visits of that name from all months.
          const bool inMonth = std::any_of(visits.begin(), visits.end(), [&](const auto& v) {
            return v.in.date.month == month && v.in.date.year == year;
          });
          // Every chosen child named with --child has a sheet, the others when they came.
          if (!inMonth && !run.options.childName) continue;
          for (const Page& page : pages::MonthSheet(visits, key, month, year, data.provider)) {
            take(page);
            ++made;
          }
        }
        // The number of pages, not of children: a sheet may run to several, and zero means that no
        // page was handed to `take`.
        return made;
      },
      "no child was signed in that month");
}

}  // namespace xfer
