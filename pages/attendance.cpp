#include "pages/attendance.h"

#include <cstdio>

#include "pages/format.h"
#include "pages/pdf.h"
#include "platform/clock.h"
#include "records/picture.h"
#include "records/visit_standing.h"

namespace pages {

namespace {

// The rows of paper the lines take together.
std::size_t RowsTaken(const std::vector<std::string>& lines) {
  std::size_t rows = 0;
  for (const std::string& line : lines) rows += PrintedRows(line);
  return rows;
}

std::string DateOf(const platform::CalendarDate& d) {
  return platform::DateText({d.year, d.month, d.day});
}

// "09/16": the day in a sheet whose month or day the heading names.
std::string MonthAndDay(const platform::CalendarDate& d) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d/%02d", d.month % 100, d.day % 100);
  return text;
}

// 'v' for a voided visit, 'f' for one flagged for the office; 0 for the others.
char StandingMark(const records::Visit& v) {
  const records::Standing standing = records::StandingOf(v, v.in.date);
  if (standing == records::Standing::Voided) return 'v';
  if (standing == records::Standing::Flagged) return 'f';
  return 0;
}

// At most two: '*', then one of 'v', 'f' and 'c' (a visit void or closed late at the door is
// not marked as corrected).
std::string Marks(const records::Visit& v) {
  std::string marks = v.notOnList ? "*" : "";
  if (const char standing = StandingMark(v))
    marks += standing;
  else if (v.corrected && !v.closedAtDoor)
    marks += 'c';
  return marks;
}

// The time out, with the day when it is not the day in: "16:40", "06:30 09/17".
std::string OutText(const records::Visit& v) {
  if (!v.out) return "here";
  std::string text = records::TimeText(v.out->minute);
  if (v.out->date != v.in.date) text += " " + MonthAndDay(v.out->date);
  return text;
}

// The columns of a sheet's row after its first: in, out, hours, marks, who brought and who
// collected the child, the names cut to their columns so that a row fits the paper's 80.
struct RowWidths {
  int first, brought, collected;
};
constexpr RowWidths kMonthRow{5, 22, 22};
constexpr RowWidths kDayRow{20, 15, 15};

std::string RowOf(const RowWidths& w, std::string_view first, std::string_view in,
                  std::string_view out, std::string_view hours, std::string_view marks,
                  std::string_view brought, std::string_view collected) {
  // Hours longer than their column push the rest along rather than lose a digit.
  const std::string hoursText =
      hours.size() >= 5 ? std::string(hours) : RightJustify(hours, 5, ' ');
  return LeftJustify(first, w.first, ' ') + " " + LeftJustify(in, 5, ' ') + " " +
         LeftJustify(out, 11, ' ') + " " + hoursText + " " + LeftJustify(marks, 2, ' ') + " " +
         LeftJustify(brought, w.brought, ' ') + " " +
         std::string(collected.substr(0, static_cast<std::size_t>(w.collected)));
}

std::string VisitRow(const records::Visit& v, const std::string& first, const RowWidths& w) {
  return RowOf(w, first, records::TimeText(v.in.minute), OutText(v),
               v.out ? records::HoursText(records::VisitMinutes(v)) : "", Marks(v), v.broughtBy,
               v.collectedBy);
}

std::string ColumnsLine(const RowWidths& w, std::string_view first) {
  return RowOf(w, first, "In", "Out", "Hours", "", "Brought by", "Collected by");
}

const std::vector<std::string> kLegend = {
    "* brought or collected by someone not on the child's list",
    "c times corrected by hand",
};

// Under a sheet that shows a void or a flagged visit.
const std::vector<std::string> kStandingLegend = {
    "v void (kept on file, counted nowhere)",
    "f flagged for the office",
};

// Rows under a heading, the heading on each page, as many rows as the page holds (a row
// wider than the paper takes two of its lines); the foot after the last row, on a page of
// its own when it does not fit below it. A page always takes a row or the foot, even one
// too long for it, so the pages end.
Pages Paged(const std::vector<std::string>& heading, const std::vector<std::string>& rows,
            const std::vector<std::string>& foot) {
  const std::size_t room = static_cast<std::size_t>(kPdfLinesPerPage) - RowsTaken(heading);
  const std::size_t footRows = RowsTaken(foot);
  Pages out;
  std::size_t at = 0;
  bool footDone = false;
  while (!footDone) {
    PageWriter p;
    for (const std::string& line : heading) p.line(line);
    std::size_t used = 0;
    for (; at < rows.size() && (used == 0 || used + PrintedRows(rows[at]) <= room); ++at) {
      p.line(rows[at]);
      used += PrintedRows(rows[at]);
    }
    // With room for 10 rows, 9 rows and a foot of 2 make 11, so the foot waits for the next pass,
    // which finds no rows left, has used 0 and prints heading and foot alone. With no rows at all,
    // the first page takes the foot the same way.
    if (at == rows.size() && (used == 0 || used + footRows <= room)) {
      for (const std::string& line : foot) p.line(line);
      footDone = true;
    }
    out.push_back(p.finish());
  }
  return out;
}

// The title, the day care's name, the provider, phone and address as the statement gives
// them (each field's own characters only), and a rule.
std::vector<std::string> Heading(const std::string& title,
                                 const records::ProviderRecord& provider) {
  namespace pv = records::provider;
  const auto& b = provider.bytes();
  const std::string phone = records::StoredText(b, pv::providerPhone);
  return {title,
          "",
          records::StoredText(b, pv::dayCareName),
          records::StoredText(b, pv::providerName),
          phone.empty() ? "" : records::PictureMerge(phone, records::kPhonePicture),
          records::StoredText(b, pv::providerAddress),
          CityStateZip(provider),
          "",
          SeparatorLine('-'),
          ""};
}

}  // namespace

Pages WhoIsHere(const std::vector<records::Visit>& here, const records::ProviderRecord& provider,
                const records::Moment& at) {
  std::vector<std::string> heading = Heading("                              WHO IS HERE", provider);
  const std::size_t count = here.size();
  heading.push_back(DateOf(at.date) + " at " + records::TimeText(at.minute) + ": " +
                    std::to_string(count) + (count == 1 ? " child here" : " children here"));
  heading.push_back("");
  heading.push_back("Child                      In                Brought by");
  std::vector<std::string> rows;
  for (const records::Visit& v : here) {
    std::string in = records::TimeText(v.in.minute);
    if (v.in.date != at.date) in += " " + DateOf(v.in.date);
    rows.push_back(LeftJustify(v.childName, 25, ' ') + "  " + LeftJustify(in, 17, ' ') + " " +
                   v.broughtBy + (v.notOnList ? " *" : ""));
  }
  return Paged(heading, rows, {"", "* brought by someone not on the child's list"});
}

Pages MonthSheet(const std::vector<records::Visit>& visitsOfChild, const std::string& childName,
                 int month, int year, const records::ProviderRecord& provider) {
  static constexpr const char* kMonths[] = {"January",   "February", "March",    "April",
                                            "May",       "June",     "July",     "August",
                                            "September", "October",  "November", "December"};
  std::vector<std::string> heading =
      Heading("                          ATTENDANCE SHEET", provider);
  heading.push_back("Child: " + childName + "     " + kMonths[(month - 1) % 12] + " " +
                    std::to_string(year));
  heading.push_back("");
  heading.push_back(ColumnsLine(kMonthRow, "Date"));
  std::vector<std::string> rows;
  int total = 0;
  bool marked = false;
  for (const records::Visit& v : visitsOfChild) {
    if (v.in.date.year != year || v.in.date.month != month) continue;
    rows.push_back(VisitRow(v, MonthAndDay(v.in.date), kMonthRow));
    if (records::Billable(v)) total += records::VisitMinutes(v);
    marked = marked || StandingMark(v) != 0;
  }
  std::vector<std::string> foot = {"", "Total hours for the month: " + records::HoursText(total),
                                   ""};
  foot.insert(foot.end(), kLegend.begin(), kLegend.end());
  if (marked) foot.insert(foot.end(), kStandingLegend.begin(), kStandingLegend.end());
  return Paged(heading, rows, foot);
}

Pages DaySheet(const std::vector<records::Visit>& visits, const platform::CalendarDate& day,
               const records::ProviderRecord& provider) {
  std::vector<std::string> heading =
      Heading("                          DAILY SIGN-IN SHEET", provider);
  heading.push_back(DateOf(day));
  heading.push_back("");
  heading.push_back(ColumnsLine(kDayRow, "Child"));
  std::vector<std::string> rows;
  bool marked = false;
  for (const records::Visit& v : visits)
    if (v.in.date == day) {
      rows.push_back(VisitRow(v, v.childName, kDayRow));
      marked = marked || StandingMark(v) != 0;
    }
  std::vector<std::string> foot = {""};
  foot.insert(foot.end(), kLegend.begin(), kLegend.end());
  if (marked) foot.insert(foot.end(), kStandingLegend.begin(), kStandingLegend.end());
  return Paged(heading, rows, foot);
}

}  // namespace pages
