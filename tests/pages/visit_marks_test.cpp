// The attendance sheets mark voided and flagged visits and leave them out of the total.
#include <gtest/gtest.h>

#include "pages/attendance.h"
#include "tests/support/sample_records.h"

namespace {

// Times are whole hours, turned into minutes since midnight. The day out is given apart from the
// day in, so a visit can span several days.
records::Visit Stay(int day, int inHour, int outDay, int outHour) {
  records::Visit v;
  v.childName = "JACK";
  v.in = {{2027, 1, day}, inHour * 60};
  v.out = records::Moment{{2027, 1, outDay}, outHour * 60};
  return v;
}

// Ends every line with a newline, which lets the test find a row by a newline followed by its
// date.
std::string Text(const pages::Pages& sheet) {
  std::string out;
  for (const pages::Page& page : sheet)
    for (const pages::Line& line : page.lines) out += line.text() + "\n";
  return out;
}

TEST(VisitMarks, VoidAndFlaggedVisitsAreMarkedAndNotCounted) {
  // The stays last 8, 2, 72, 9, 13 and 1 hours. Without the two void ones and the flagged 72
  // hours, 8 + 9 + 13 leaves the 30.00 expected below.
  std::vector<records::Visit> visits = {Stay(4, 8, 4, 16), Stay(5, 8, 5, 10), Stay(1, 8, 4, 8),
                                        Stay(6, 8, 6, 17), Stay(7, 6, 7, 19), Stay(8, 8, 8, 9)};
  visits[1].voided = visits[1].corrected = true;        // void: 2 hours not counted
  visits[2].closedAtDoor = visits[2].corrected = true;  // closed late at the door
  visits[3].corrected = true;                           // corrected: counts
  visits[4].corrected = true;                           // 13 hours, corrected: counts
  visits[5].voided = visits[5].notOnList = true;        // void, brought by someone else
  const std::string sheet =
      Text(pages::MonthSheet(visits, "JACK", 1, 2027, testing_support::SampleProvider()));
  // The marks stand in their own column, after the hours.
  const std::size_t heading = sheet.find("\nDate ");
  ASSERT_NE(heading, std::string::npos) << sheet;
  // Gives the column within a line: `heading` is at the newline, so the line starts one further
  // on, and 6 skips the word "Hours" and one blank.
  const std::size_t marksAt = sheet.find("Hours", heading) + 6 - (heading + 1);
  const struct {
    const char* date;
    // A void or flagged visit shows v or f in place of the c for its correction, while the star
    // for a person not on the list stands beside the v.
    const char* marks;
  } rows[] = {{"01/04", "  "}, {"01/05", "v "}, {"01/01", "f "},
              {"01/06", "c "}, {"01/07", "c "}, {"01/08", "*v"}};
  for (const auto& row : rows) {
    const std::size_t at = sheet.find(std::string("\n") + row.date);
    ASSERT_NE(at, std::string::npos) << row.date << "\n" << sheet;
    const std::string line = sheet.substr(at + 1, sheet.find('\n', at + 1) - at - 1);
    // An unmarked row must still hold two blanks here, so the line may not be cut short after the
    // hours.
    EXPECT_EQ(line.substr(marksAt, 2), row.marks) << line;
  }
  EXPECT_NE(sheet.find("Total hours for the month: 30.00\n"), std::string::npos);
  EXPECT_NE(sheet.find("v void (kept on file, counted nowhere)\nf flagged for the office\n"),
            std::string::npos);

  // With a single unmarked visit on the sheet, the line explaining the void mark must be gone.
  const std::string plain =
      Text(pages::MonthSheet({visits[0]}, "JACK", 1, 2027, testing_support::SampleProvider()));
  EXPECT_EQ(plain.find("v void"), std::string::npos);
}

}  // namespace
