// xfer4's sheets built as pages from the records and the date: the year-end statement,
// the emergency sheet and the field-trip table.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pages/emergency_sheet.h"
#include "pages/statement.h"
#include "tests/support/sample_records.h"

namespace {

namespace c = records::child;
using testing_support::SampleChild;
using testing_support::SampleProvider;

std::vector<std::string> Texts(const pages::Page& page) {
  std::vector<std::string> texts;
  for (const pages::Line& line : page.lines) texts.push_back(line.text());
  return texts;
}

// Compares whole lines, so the spaces between columns count too: a column moved by one place
// fails.
bool Has(const pages::Page& page, const std::string& line) {
  const std::vector<std::string> texts = Texts(page);
  return std::find(texts.begin(), texts.end(), line) != texts.end();
}

TEST(Statement, ListsEachPaymentAndTheTotalUnderTheParents) {
  struct Case {
    const char* father;
    const char* mother;
    const char* parents;
  };
  // The word "and" may stand only between two names; with one parent missing, the other stands
  // alone.
  const Case cases[] = {
      {"John Smith", "Mary Smith", "Parents:         John Smith and Mary Smith"},
      {"", "Mary Smith", "Parents:         Mary Smith"},
      {"John Smith", "", "Parents:         John Smith"},
  };
  std::vector<records::PaymentEntry> paid(2);
  paid[0].entryDate = "Jan 5, 1996";
  paid[0].periodFrom = "01011996";
  paid[0].periodThrough = "01051996";
  paid[0].amountPaid = 100;
  // This entry has no period, so its line must leave those columns blank and still carry the
  // amount.
  paid[1].entryDate = "Mar 1, 1996";
  paid[1].amountPaid = 1234.5L;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.parents);
    records::ChildRecord child = SampleChild("Amy Smith");
    child.setPadded(c::fatherName, k.father);
    child.setPadded(c::motherName, k.mother);
    // The payments are passed separately from the child, so the total is the sum of this list:
    // 100.00 + 1234.50 = 1334.50.
    const pages::Page page = pages::Statement(SampleProvider(), child, paid, 1996);
    EXPECT_EQ(page.lines[0].text(), "YEAR-END STATEMENT OF CHILD-CARE PAYMENTS FOR 1996");
    EXPECT_TRUE(Has(page, k.parents));
    EXPECT_TRUE(Has(page, "Jan 5, 1996     01/01/1996 to 01/05/1996        100.00"));
    EXPECT_TRUE(Has(page, "Mar 1, 1996                                    1234.50"));
    EXPECT_TRUE(Has(page, "Total paid in 1996                             1334.50"));
    EXPECT_TRUE(Has(page, "Taxpayer identification number (provider's SSN): 123-45-6789"));
  }
}

TEST(EmergencySheet, TheAgeIsCountedToTheDayItIsPrinted) {
  struct Case {
    const char* birth;
    // The day of printing is passed in, so the expected ages do not depend on the clock of the
    // machine.
    platform::CalendarDate today;
    const char* age;
  };
  // From May 14, 1990 to May 1996 is six years, less one until the 14th is reached. February 30
  // must not be rolled over into March: that would give 6 on the last row, where the stored age
  // gives 5.
  const Case cases[] = {
      {"05141990  ", {1996, 5, 13}, "Age:            5"},  // the day before the birthday
      {"05141990  ", {1996, 5, 14}, "Age:            6"},
      {"02301990  ", {1996, 5, 14}, "Age:            5"},  // no real date: the stored age
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.age);
    records::ChildRecord child = SampleChild("Amy Smith");
    child.setCut(c::birthDate, k.birth);
    const pages::Page page = pages::EmergencySheet(SampleProvider(), child, k.today);
    EXPECT_EQ(page.lines[0].text(), "EMERGENCY AND ALLERGY SHEET      Sunny Days Daycare");
    // The label column is 16 characters wide, so 17 take in the one digit of the age and leave out
    // whatever follows it.
    EXPECT_EQ(page.lines[4].text().substr(0, 17), k.age);
    EXPECT_TRUE(Has(page, "ALLERGIES:      none recorded"));
  }
}

TEST(EmergencyTable, GoesOnToNumberedPagesAndCallsTheSecondContactWhenTheFirstIsEmpty) {
  std::vector<records::ChildRecord> children;
  // The <= makes one child more than a page holds, so the second page exists and has exactly one
  // child.
  for (std::size_t i = 0; i <= pages::kChildrenPerTablePage; ++i)
    children.push_back(SampleChild("Child " + std::to_string(i)));
  // Only the last child loses its first contact, both name and number, so its entry on page 2 must
  // show another one.
  children.back().setPadded(c::emergency1Name, "");
  children.back().setCut(c::emergency1Phone, "");
  // The table takes pointers into children, so that vector must not grow or be reordered from here
  // on.
  std::vector<const records::ChildRecord*> chosen;
  for (const records::ChildRecord& child : children) chosen.push_back(&child);
  const pages::Pages table = pages::EmergencyTable(SampleProvider(), chosen, {1996, 5, 14});
  ASSERT_EQ(table.size(), 2u);
  // The first page must be completely full: the heading plus a whole block of lines for each
  // child, with no line over.
  EXPECT_EQ(table[0].lines.size(),
            pages::kTableHeadingLines + pages::kTableLinesPerChild * pages::kChildrenPerTablePage);
  // The count is of all children in the table, not of those on this page, and the page total is
  // known on every page.
  EXPECT_EQ(table[1].lines[1].text(), "Printed 1996-05-14, 26 children, page 2 of 2");
  // The child's contact ends the page, after 32 blank columns.
  EXPECT_EQ(table[1].lines.back().text(),
            std::string(32, ' ') + "Dr. Lee's Office           1-(555)-888-9999");
}

}  // namespace
