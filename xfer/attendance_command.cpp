#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "pages/attendance.h"
#include "records/attendance_record.h"
#include "records/child_names.h"
#include "xfer/attendance_commands.h"
#include "xfer/data_folder.h"
#include "xfer/field_text.h"
#include "xfer/output.h"
#include "xfer/sheets.h"
#include "xfer/table_writers.h"
#include "xfer/usage.h"

namespace xfer {

namespace {

constexpr std::string_view kVisitColumns[] = {"childName",   "date",      "timeIn",
                                              "timeOut",     "hours",     "broughtBy",
                                              "collectedBy", "notOnList", "corrected"};

std::optional<CalendarDate> TypedDate(std::string_view text) {
  // MM/DD/YYYY, as the other commands take a date.
  if (text.size() != 10 || text[2] != '/' || text[5] != '/') return std::nullopt;
  return DigitsDate(std::string(text.substr(0, 2)) + std::string(text.substr(3, 2)) +
                    std::string(text.substr(6, 4)));
}

// The cells of one visit, each with whether it is text.
template <class Take>
void VisitCells(const records::Visit& v, Take&& take) {
  take(Utf8(v.childName), true);
  take(IsoText(v.in.date), true);
  take(records::TimeText(v.in.minute), true);
  take(v.out ? records::TimeText(v.out->minute) : std::string(), true);
  take(v.out ? records::HoursText(records::VisitMinutes(v)) : std::string(), false);
  take(Utf8(v.broughtBy), true);
  take(Utf8(v.collectedBy), true);
  take(v.notOnList ? "yes" : "no", true);
  take(v.corrected ? "yes" : "no", true);
}

}  // namespace

records::AttendanceReading ReadVisits(const platform::FolderSnapshot& folder) {
  const auto bytes = ReadDataFile(folder, records::kAttendanceFileName);
  if (!bytes) return {};
  return records::ReadAttendance(*bytes);
}

int RunExportAttendance(const Invocation& run) {
  std::optional<CalendarDate> from, to;
  if (run.options.from && !(from = TypedDate(*run.options.from)))
    throw UsageFailure(run, "--from needs a real date as MM/DD/YYYY");
  if (run.options.to && !(to = TypedDate(*run.options.to)))
    throw UsageFailure(run, "--to needs a real date as MM/DD/YYYY");
  const records::AttendanceReading reading =
      ReadVisits(ReadFolder(run.source.dir(), run.console.folderSteps));
  std::vector<const records::Visit*> visits;
  for (const records::Visit& v : reading.visits)
    if ((!from || v.in.date >= *from) && (!to || v.in.date <= *to)) visits.push_back(&v);
  return DeliverOutput(run, [&](Output& out) {
    if (run.options.json) {
      out << "[";
      bool first = true;
      for (const records::Visit* v : visits) {
        out << (first ? "\n  {" : ",\n  {");
        first = false;
        std::size_t i = 0;
        VisitCells(*v, [&](const std::string& value, bool text) {
          const bool flag = i >= 7;
          out << (i > 0 ? ", " : "") << JsonString(kVisitColumns[i]) << ": "
              << (flag   ? (value == "yes" ? "true" : "false")
                  : text ? JsonString(value)
                         : (value.empty() ? std::string("null") : value));
          ++i;
        });
        out << "}";
      }
      out << (first ? "]\n" : "\n]\n");
      return true;
    }
    bool firstColumn = true;
    for (std::string_view column : kVisitColumns) {
      out << (firstColumn ? "" : ",") << CsvField(column);
      firstColumn = false;
    }
    out << "\r\n";
    for (const records::Visit* v : visits) {
      bool firstCell = true;
      VisitCells(*v, [&](const std::string& value, bool text) {
        out << (firstCell ? "" : ",") << CsvField(text ? SpreadsheetText(value) : value);
        firstCell = false;
      });
      out << "\r\n";
    }
    return true;
  });
}

int RunAttendanceSheet(const Invocation& run) {
  const auto& operands = run.options.operands;
  int month = 0, year = 0;
  if (operands.size() != 1 || std::sscanf(operands[0].c_str(), "%d/%d", &month, &year) != 2 ||
      month < 1 || month > 12 || year < 1900 || year > 9999)
    throw UsageFailure(run, "attendance-sheet needs the month as MM/YYYY");
  const platform::FolderSnapshot folder = ReadFolder(run.source.dir(), run.console.folderSteps);
  const DataSet data = ReadDataSet(folder, true);
  const auto children = ChosenChildren(run, data);
  const records::AttendanceReading reading = ReadVisits(folder);
  return DeliverPages(
      run,
      [&](const std::function<void(const Page&)>& take) {
        std::size_t made = 0;
        for (const records::ChildRecord* child : children) {
          const std::string key = records::NameKey(*child);
          const auto visits = records::VisitsOf(reading.visits, key);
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
        return made;
      },
      "no child was signed in that month");
}

}  // namespace xfer
