// The attendance sheets as a PDF read back as the lines they print, page for page: a
// child's month, one long enough to go on to more pages, and the day's sign-in sheet with
// names as long as their fields; every line fits the 80 columns of the paper.
#include <gtest/gtest.h>

#include <fstream>

#include "pages/attendance.h"
#include "pages/pdf.h"
#include "pages/printer_pages.h"
#include "tests/support/golden.h"
#include "tests/support/pdf_lines.h"
#include "tests/support/sample_records.h"
#include "tests/support/temp_dir.h"

namespace {

records::Moment At(int day, int hour, int minute) {
  return {{1996, 9, day}, hour * 60 + minute};
}

records::Visit Stay(const std::string& child, records::Moment in,
                    std::optional<records::Moment> out) {
  records::Visit v;
  v.childName = child;
  v.in = in;
  v.out = out;
  v.broughtBy = "JANE SMITH";
  v.collectedBy = out ? "Uncle Jos\x82 Pe\xa4"
                        "a"
                      : "";  // CP437, as stored
  return v;
}

TEST(AttendanceSheets, ThePdfReadsBackAsThePrintedLines) {
  const records::ProviderRecord provider = testing_support::SampleProvider();
  std::vector<records::Visit> month = {Stay("AMY SMITH", At(2, 8, 5), At(2, 16, 40)),
                                       Stay("AMY SMITH", At(3, 22, 0), At(4, 6, 30)),
                                       Stay("AMY SMITH", At(30, 8, 0), std::nullopt)};
  month[1].notOnList = true;
  month[1].corrected = true;
  std::vector<records::Visit> longMonth;
  for (int k = 0; k < 60; ++k)
    longMonth.push_back(
        Stay("AMY SMITH", At(1 + k / 2, 8 + k % 2 * 6, k % 60), At(1 + k / 2, 13 + k % 2 * 6, 0)));
  std::vector<records::Visit> day = {Stay("AMY SMITH", At(16, 8, 5), At(16, 16, 40)),
                                     Stay("BEN JONES WITH A LONG NAME", At(16, 9, 0), std::nullopt),
                                     Stay("CAL YOUNG", At(15, 22, 0), At(16, 7, 0)),
                                     Stay("DOT WEEKS", At(16, 21, 0), At(17, 6, 15))};
  day[3].broughtBy = "MARGARET ANNE WEEKS-SMITH";  // 25 characters, as many as are stored
  day[3].collectedBy = "GRANDFATHER JOHN WEEKS JR";
  day[3].notOnList = true;
  day[3].corrected = true;
  const std::pair<const char*, pages::Pages> cases[] = {
      {"month", pages::MonthSheet(month, "AMY SMITH", 9, 1996, provider)},
      {"long_month", pages::MonthSheet(longMonth, "AMY SMITH", 9, 1996, provider)},
      {"day", pages::DaySheet(day, {1996, 9, 16}, provider)},
  };
  const testing_support::TempDir dir;
  for (const auto& [name, sheet] : cases) {
    SCOPED_TRACE(name);
    const auto pdf = pages::PdfDocument(sheet);
    ASSERT_TRUE(pdf) << pdf.message();
    const std::filesystem::path file = dir.path() / (std::string(name) + ".pdf");
    std::ofstream(file, std::ios::binary) << *pdf;
    EXPECT_EQ(testing_support::ReadBack(file), testing_support::PrintedLines(sheet));
    for (const pages::Page& page : sheet)
      for (const pages::Line& line : page.lines) EXPECT_LE(line.text().size(), 79u) << line.text();
  }
  // Each row takes one line of the paper: 44 a page under the heading.
  const pages::Pages sheet = pages::MonthSheet(longMonth, "AMY SMITH", 9, 1996, provider);
  ASSERT_EQ(sheet.size(), 2u);
  for (const pages::Page& page : sheet)
    EXPECT_EQ(page.lines[0].text(), "                          ATTENDANCE SHEET");
  EXPECT_EQ(sheet[0].lines.size(), 57u);
  EXPECT_EQ(sheet[1].lines.back().text(), "c times corrected by hand");
  testing_support::ExpectPrinterGolden("attendance/month_sheet.prn",
                                       pages::PrinterBytes(std::get<1>(cases[0])));
  testing_support::ExpectPrinterGolden("attendance/day_sheet.prn",
                                       pages::PrinterBytes(std::get<1>(cases[2])));
}

// A day care's record whose state and zip were never typed holds a length byte of 32 over
// their blank fields: the heading shows the fields' own characters only, never the bytes
// beyond them.
TEST(AttendanceSheets, TheHeadingShowsTheAddressAsTheStatementDoes) {
  records::ProviderRecord provider;  // every field blank
  provider.setCut(records::provider::dayCareName, "SUNNY DAYS");
  provider.setCut(records::provider::providerCity, "SPRINGFIELD");
  provider.setCut(records::provider::providerPhone, "15551234567");
  const platform::CalendarDate day{1996, 9, 16};
  for (const pages::Pages& sheet :
       {pages::MonthSheet({}, "AMY SMITH", 9, 1996, provider), pages::DaySheet({}, day, provider),
        pages::WhoIsHere({}, provider, {day, 8 * 60})}) {
    std::vector<std::string> heading;
    for (std::size_t k = 2; k < 7; ++k) heading.push_back(sheet[0].lines[k].text());
    EXPECT_EQ(heading, (std::vector<std::string>{"SUNNY DAYS", "", "1-(555)-123-4567", "",
                                                 "SPRINGFIELD,  "}));
  }
  EXPECT_EQ(pages::DaySheet({}, day, testing_support::SampleProvider())[0].lines[6].text(),
            "Springfield, IL 62701");
}

// The pager and the PDF count a line's rows alike, as the paper takes them: a space the
// printer wraps into the next row takes that row too.
TEST(AttendanceSheets, ALineTakesARowForEveryEightyColumnsBegun) {
  const std::pair<std::string, std::size_t> cases[] = {
      {"", 1},
      {std::string(80, 'x'), 1},
      {std::string(80, 'x') + " ", 2},
      {std::string(160, 'x'), 2},
      {std::string(161, ' '), 3},
  };
  for (const auto& [text, rows] : cases) EXPECT_EQ(pages::PrintedRows(text), rows) << text.size();
}

}  // namespace
