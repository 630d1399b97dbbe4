// The attendance sheets mark voided and flagged visits and leave them out of the total.
#include <gtest/gtest.h>

#include "pages/attendance.h"
#include "tests/support/sample_records.h"

namespace {

records::Visit Stay(int day, int inHour, int outDay, int outHour) {
  records::Visit v;
  v.childName = "JACK";
  v.in = {{2027, 1, day}, inHour * 60};
  v.out = records::Moment{{2027, 1, outDay}, outHour * 60};
  return v;
}

std::string Text(const pages::Pages& sheet) {
  std::string out;
  for (const pages::Page& page : sheet)
    for (const pages::Line& line : page.lines) out += line.text() + "\n";
  return out;
}

TEST(VisitMarks, VoidAndFlaggedVisitsAreMarkedAndNotCounted) {
  std::vector<records::Visit> visits = {Stay(4, 8, 4, 16), Stay(5, 8, 5, 10), Stay(1, 8, 4, 8),
                                        Stay(6, 8, 6, 17), Stay(7, 6, 7, 19)};
  visits[1].voided = visits[1].corrected = true;        // void: 2 hours not counted
  visits[2].closedAtDoor = visits[2].corrected = true;  // closed late at the door
  visits[3].corrected = true;                           // corrected: counts
  visits[4].corrected = true;                           // 13 hours, corrected: counts
  const std::string sheet =
      Text(pages::MonthSheet(visits, "JACK", 1, 2027, testing_support::SampleProvider()));
  const struct {
    const char* date;
    const char* flags;
  } rows[] = {{"Jan 4, 2027", "       "},
              {"Jan 5, 2027", "       v"},
              {"Jan 1, 2027", "       f"},
              {"Jan 6, 2027", "       c"},
              {"Jan 7, 2027", "       c"}};
  for (const auto& row : rows) {
    const std::size_t at = sheet.find(std::string("\n") + row.date);
    ASSERT_NE(at, std::string::npos) << row.date << "\n" << sheet;
    const std::string line = sheet.substr(at + 1, sheet.find('\n', at + 1) - at - 1);
    EXPECT_TRUE(line.ends_with(row.flags)) << line;
  }
  EXPECT_NE(sheet.find("Total hours for the month: 30.00\n"), std::string::npos);
  EXPECT_NE(sheet.find("v void (kept on file, counted nowhere); f flagged for the office"),
            std::string::npos);

  const std::string plain =
      Text(pages::MonthSheet({visits[0]}, "JACK", 1, 2027, testing_support::SampleProvider()));
  EXPECT_EQ(plain.find("v void"), std::string::npos);
}

}  // namespace
