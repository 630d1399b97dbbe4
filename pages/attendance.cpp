#include "pages/attendance.h"

#include <algorithm>

#include "pages/format.h"
#include "pages/pdf.h"
#include "platform/clock.h"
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

std::string Flags(const records::Visit& v) {
  std::string flags;
  if (v.notOnList) flags += " *";
  if (v.corrected && !v.voided && !v.closedAtDoor) flags += " c";
  if (v.voided) flags += " v";
  if (records::StandingOf(v, v.in.date) == records::Standing::Flagged) flags += " f";
  return flags;
}

// The legend of the flags void and flagged, under a sheet that shows either.
const char* kMarksLegend = "v void (kept on file, counted nowhere); f flagged for the office";

bool ShowsMarks(const std::vector<std::string>& rows) {
  return std::any_of(rows.begin(), rows.end(), [](const std::string& row) {
    return row.ends_with(" v") || row.ends_with(" f");
  });
}

std::string OutText(const records::Visit& v) {
  if (!v.out) return "here";
  std::string text = records::TimeText(v.out->minute);
  if (v.out->date != v.in.date) text += " " + DateOf(v.out->date);
  return text;
}

std::string VisitRow(const records::Visit& v, const std::string& first, int firstWidth) {
  return LeftJustify(first, firstWidth, ' ') + " " + records::TimeText(v.in.minute) + "  " +
         LeftJustify(OutText(v), 18, ' ') + " " +
         RightJustify(v.out ? records::HoursText(records::VisitMinutes(v)) : "", 6, ' ') + "  " +
         LeftJustify(v.broughtBy, 20, ' ') + " " + v.collectedBy + Flags(v);
}

const char* kLegend =
    "* someone not on the child's list brought or collected the child;"
    " c times corrected by hand";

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
    if (at == rows.size() && (used == 0 || used + footRows <= room)) {
      for (const std::string& line : foot) p.line(line);
      footDone = true;
    }
    out.push_back(p.finish());
  }
  return out;
}

std::vector<std::string> Heading(const std::string& title,
                                 const records::ProviderRecord& provider) {
  PageWriter p;
  WriteReportHeading(p, title, provider, '-');
  std::vector<std::string> lines;
  for (const Line& line : p.finish().lines) lines.push_back(line.text());
  lines.push_back("");
  return lines;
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
  heading.push_back(
      "Date          In     Out                 Hours  Brought by           "
      "Collected by");
  std::vector<std::string> rows;
  int total = 0;
  for (const records::Visit& v : visitsOfChild) {
    if (v.in.date.year != year || v.in.date.month != month) continue;
    rows.push_back(VisitRow(v, DateOf(v.in.date), 13));
    if (records::Billable(v)) total += records::VisitMinutes(v);
  }
  std::vector<std::string> foot{"", "Total hours for the month: " + records::HoursText(total), "",
                                kLegend};
  if (ShowsMarks(rows)) foot.push_back(kMarksLegend);
  return Paged(heading, rows, foot);
}

Pages DaySheet(const std::vector<records::Visit>& visits, const platform::CalendarDate& day,
               const records::ProviderRecord& provider) {
  std::vector<std::string> heading =
      Heading("                          DAILY SIGN-IN SHEET", provider);
  heading.push_back(DateOf(day));
  heading.push_back("");
  heading.push_back(
      "Child                     In     Out                 Hours  Brought by    "
      "       Collected by");
  std::vector<std::string> rows;
  for (const records::Visit& v : visits)
    if (v.in.date == day) rows.push_back(VisitRow(v, v.childName, 25));
  std::vector<std::string> foot{"", kLegend};
  if (ShowsMarks(rows)) foot.push_back(kMarksLegend);
  return Paged(heading, rows, foot);
}

}  // namespace pages
