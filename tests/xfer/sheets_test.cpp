/*
 * Runs the statement and emergency commands on small folders built record by record, and checks
 * the sheets they give as text, as PDF and as a printed job. The statement tests share one folder
 * written in SetUp, while each emergency test writes its own before its first run. Today is the
 * fixture's clock, March 1, 1997, which decides ages and who is still current. A test that prints
 * must write Printer.400 first, since that file says where the job goes. PDFs are read back with
 * pdftotext, pdfinfo and pdftoppm, so these tools must be installed.
 */
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/support/command_output.h"
#include "tests/support/pdf_lines.h"
#include "tests/xfer/xfer_fixture.h"

namespace xfer_test {
namespace {

namespace c = records::child;

using testing_support::CommandOutput;

class StatementTest : public XferTest {
 protected:
  // Three children for the year 1996: Amy paid in it and on both sides of it, Bob paid only in
  // 1995, and Zoe has one payment. A statement for 1996 therefore has two pages, and Amy's total
  // is 100 + 150.50 = 250.50.
  void SetUp() override {
    records::ChildRecord amy = Child("AMY SMITH");
    amy.setPadded(c::fatherName, "JOHN SMITH");
    amy.setPadded(c::motherName, "MARY SMITH");
    AddPayment(amy, {"Dec 30, 1995", "12181995", "12291995", 80, 0});
    AddPayment(amy, {"Jan 5, 1996", "01011996", "01051996", 100, 0});
    AddPayment(amy, {"Sep 30, 1996", "09161996", "09271996", 150.5L, 0});
    // The period begins in 1996 but the payment is entered in 1997, so it must stay out of the
    // 1996 total; counting by the first day of the period would give 310.50.
    AddPayment(amy, {"Jan 3, 1997", "12301996", "01031997", 60, 0});
    records::ChildRecord bob = Child("BOB JONES");
    AddPayment(bob, {"Mar 15, 1995", "03011995", "03141995", 40, 0});
    // 0x82 is e acute in CP437, the code page of the stored records. A hex escape takes in every
    // hex digit behind it, so a name with a letter from a to f right after it would need a split
    // literal.
    records::ChildRecord zoe = Child("Zo\x82 Dupr\x82");
    AddPayment(zoe, {"Mar 15, 1996", "03011996", "03141996", 12.25L, 0});
    writeFolder({amy, bob, zoe});
  }
};

TEST_F(StatementTest, TotalsThePaymentsOfTheYearOnlyForChildrenPaidThatYear) {
  const Outcome r = run({"statement", "1996"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("YEAR-END STATEMENT OF CHILD-CARE PAYMENTS FOR 1996"), std::string::npos);
  EXPECT_NE(r.out.find("Day care:        LITTLE STARS DAY CARE"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Phone:           1-(517)-555-0100"), std::string::npos);
  EXPECT_NE(r.out.find("Taxpayer identification number (provider's SSN): 123-45-6789"),
            std::string::npos);
  EXPECT_NE(r.out.find("Parents:         JOHN SMITH and MARY SMITH"), std::string::npos);
  // The spaces are part of the check: a column that moves fails here even when the figures are
  // right.
  EXPECT_NE(r.out.find("Jan 5, 1996     01/01/1996 to 01/05/1996        100.00"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("Total paid in 1996                              250.50"), std::string::npos)
      << r.out;
  // Zoe's own total, which shows that the sum starts again with each child.
  EXPECT_NE(r.out.find("Total paid in 1996                               12.25"),
            std::string::npos);
  // Standard output carries the name in UTF-8, converted from the CP437 byte in the record.
  EXPECT_NE(r.out.find("Zo\u00e9 Dupr\u00e9"), std::string::npos);
  EXPECT_NE(r.out.find("dependent-care"), std::string::npos);
  EXPECT_EQ(r.out.find("Dec 30, 1995"), std::string::npos);
  EXPECT_EQ(r.out.find("Jan 3, 1997"), std::string::npos);
  EXPECT_EQ(r.out.find("BOB JONES"), std::string::npos);
}

TEST_F(StatementTest, OneChildByNameWithoutRegardToCase) {
  const Outcome r = run({"statement", "1996", "--child", "amy smith  "});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("AMY SMITH"), std::string::npos);
  EXPECT_EQ(r.out.find("Zo"), std::string::npos);

  // Bob exists but has nothing to state for 1996. That fails with its own message, different from
  // the one for an unknown name, and does not give an empty sheet.
  const Outcome unpaid = run({"statement", "1996", "--child", "Bob Jones"});
  EXPECT_EQ(unpaid.code, 1);
  EXPECT_NE(unpaid.err.find("no payment was entered in 1996"), std::string::npos);
  const Outcome unknown = run({"statement", "1996", "--child", "Nobody"});
  EXPECT_EQ(unknown.code, 1);
  EXPECT_NE(unknown.err.find("no child is named \"Nobody\""), std::string::npos);
}

TEST_F(StatementTest, PdfHasOnePagePerChildThatRendersAndReadsBack) {
  const Outcome r = run({"statement", "1996", "--pdf", "out.pdf"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(r.out.empty());
  const std::string pdf = (dir() / "out.pdf").string();
  const std::string text = CommandOutput("pdftotext -layout '" + pdf + "' -");
  EXPECT_NE(text.find("YEAR-END STATEMENT OF CHILD-CARE PAYMENTS FOR 1996"), std::string::npos)
      << text;
  EXPECT_NE(text.find("250.50"), std::string::npos);
  EXPECT_NE(text.find("Zo\u00e9 Dupr\u00e9"), std::string::npos) << text;
  // Amy and Zoe have a page each; Bob, without a payment in 1996, adds none.
  EXPECT_NE(CommandOutput("pdfinfo '" + pdf + "'").find("Pages:           2"), std::string::npos);

  const std::string png = (dir() / "page").string();
  // Drawing the page finds damage that extracting the text may pass over. pdftoppm puts the page
  // number behind the given name, padded to the digits of the page count: -1.png here, but -01.png
  // for a document of ten pages.
  ASSERT_EQ(std::system(("pdftoppm -f 1 -l 1 -r 50 -png '" + pdf + "' '" + png + "'").c_str()), 0);
  std::ifstream image(png + "-1.png", std::ios::binary);
  std::ostringstream bytes;
  bytes << image.rdbuf();
  ASSERT_GT(bytes.str().size(), 1000u);
  // A PNG file starts with the byte 0x89 and then these three letters.
  EXPECT_EQ(bytes.str().substr(1, 3), "PNG");
}

// With -o, --pdf and --print together, each gets the same pages: the text file as the plain
// run writes it, the PDF and the printed job line for line.
TEST_F(StatementTest, TextPdfAndPrinterTogetherTakeTheSamePages) {
  writeFile("Printer.400", "file printed.prn\n");
  const Outcome plain = run({"statement", "1996"});
  const Outcome all = run({"statement", "1996", "-o", "s.txt", "--pdf", "s.pdf", "--print"});
  ASSERT_EQ(all.code, 0) << all.err;
  EXPECT_TRUE(all.out.empty());
  EXPECT_EQ(readFile("s.txt"), plain.out);
  const testing_support::PageLines pdf = testing_support::ReadBack(dir() / "s.pdf");
  EXPECT_EQ(pdf, testing_support::PrintedJobLines(readFile("printed.prn")));
  // Two empty readings would also be equal, so the page count is checked as well.
  ASSERT_EQ(pdf.size(), 2u);
  // The pages are joined into one list and the text's empty lines dropped, so this compares the
  // words and their order, not the blank lines between them.
  std::vector<std::string> pdfLines, textLines;
  for (const auto& page : pdf) pdfLines.insert(pdfLines.end(), page.begin(), page.end());
  std::istringstream text(plain.out);
  for (std::string line; std::getline(text, line);)
    if (!line.empty()) textLines.push_back(line);
  EXPECT_EQ(pdfLines, textLines);
}

TEST_F(StatementTest, PrintsOneJobWithCrLfLinesAndAFormFeedPerPage) {
  writeFile("Printer.400", "file printed.prn\n");
  const Outcome r = run({"statement", "1996", "--print"});
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string printed = readFile("printed.prn");
  // The heading has 50 characters, and the two line ends add 4, which makes the 54 bytes compared.
  EXPECT_EQ(printed.substr(0, 54), "YEAR-END STATEMENT OF CHILD-CARE PAYMENTS FOR 1996\r\n\r\n");
  EXPECT_NE(printed.find("Zo\x82 Dupr\x82"), std::string::npos);  // CP437, as stored
  // One form feed for Amy's page and one for Zoe's. The job's last bytes are the second of them
  // and a closing line end.
  EXPECT_EQ(std::count(printed.begin(), printed.end(), '\f'), 2);
  EXPECT_EQ(printed.substr(printed.size() - 3), "\f\r\n");
}

TEST_F(StatementTest, PrinterFailureIsReported) {
  // The folder in this path does not exist, so opening the device fails whatever rights the test
  // runs with.
  writeFile("Printer.400", "device /nonexistent/lp0\n");
  const Outcome r = run({"statement", "1996", "--print"});
  EXPECT_EQ(r.code, 1);
  // The printer's name and the reason it gives, as brelo4's not-ready box shows them.
  EXPECT_NE(r.err.find("xfer4: the printer is not ready (/nonexistent/lp0: "), std::string::npos)
      << r.err;
}

class EmergencyTest : public XferTest {};

TEST_F(EmergencyTest, EveryMedicalFieldOfCurrentChildrenAndNoneWhoLeft) {
  records::ChildRecord amy = Child("AMY SMITH");
  // Her seventh birthday is tomorrow by the fixture's clock, so the sheet must say 6. The age of 5
  // stored below differs on purpose: it shows that the birth date, where there is one, goes before
  // the stored age.
  SetDigits(amy, c::birthDate, "03021990");
  amy.setAge(5);
  amy.setPadded(c::allergies, "PEANUTS, PENICILLIN");
  amy.setPadded(c::pediatrician, "DR RUTH BROWN");
  SetDigits(amy, c::pediatricianPhone, "15175550111");
  amy.setPadded(c::insuranceCarrier, "BLUE SHIELD");
  amy.setPadded(c::policyNumber, "BS-4411");
  amy.setPadded(c::emergency1Name, "ANN SMITH");
  SetDigits(amy, c::emergency1Phone, "15175550122");
  amy.setPadded(c::emergency2Name, "TOM SMITH");
  SetDigits(amy, c::emergency2Phone, "15175550133");
  amy.setPadded(c::pickUp1Name, "GRANDMA SMITH");
  amy.setPadded(c::pickUp1Relation, "GRANDMOTHER");
  amy.setPadded(c::pickUp2Name, "UNCLE JOE");
  amy.setPadded(c::pickUp2Relation, "UNCLE");
  amy.setCut(c::notes, "INHALER IN BAG");
  amy.setPadded(c::fatherName, "JOHN SMITH");
  SetDigits(amy, c::fatherWorkPhone, "15175550144");
  SetDigits(amy, c::fatherHomePhone, "15175550155");
  amy.setPadded(c::motherName, "MARY SMITH");
  // The blank keeps the place of the missing first digit, so the number prints as "
  // -(517)-555-0166" and the area code does not move.
  SetDigits(amy, c::motherWorkPhone, " 5175550166");  // ten digits, as the form holds them
  SetDigits(amy, c::motherHomePhone, "15175550177");
  SetDigits(amy, c::endDate, "03011997");  // today: still current
  records::ChildRecord left = Child("LEFT CHILD");
  // The day before today, the nearest end date that counts as having left.
  SetDigits(left, c::endDate, "02281997");
  left.setPadded(c::allergies, "BEES");
  // The child without data brings out the "none recorded" wording checked below.
  writeFolder({amy, left, Child("NO DATA")});

  const Outcome r = run({"emergency"});
  ASSERT_EQ(r.code, 0) << r.err;
  // The last entry is one string of four lines, so it also checks the order of the parents' lines
  // and the blank name column in front of each home number.
  for (const char* expected :
       {"Child:          AMY SMITH", "Age:            6", "03/02/1990",
        "ALLERGIES:      PEANUTS, PENICILLIN", "DR RUTH BROWN", "1-(517)-555-0111",
        "Insurance:      BLUE SHIELD", "Policy:    BS-4411", "ANN SMITH", "1-(517)-555-0122",
        "TOM SMITH", "1-(517)-555-0133", "GRANDMA SMITH", "Relation:  GRANDMOTHER", "UNCLE JOE",
        "Notes:          INHALER IN BAG", "ALLERGIES:      none recorded",
        "Father:         JOHN SMITH                    Work:      1-(517)-555-0144\n"
        "                                              Home:      1-(517)-555-0155\n"
        "Mother:         MARY SMITH                    Work:       -(517)-555-0166\n"
        "                                              Home:      1-(517)-555-0177\n"}) {
    EXPECT_NE(r.out.find(expected), std::string::npos) << expected << "\n" << r.out;
  }
  EXPECT_EQ(r.out.find("LEFT CHILD"), std::string::npos);
  EXPECT_EQ(r.out.find("BEES"), std::string::npos);

  const Outcome pdf = run({"emergency", "--child", "amy smith", "--pdf", "trip.pdf"});
  ASSERT_EQ(pdf.code, 0) << pdf.err;
  const std::string text =
      CommandOutput("pdftotext -layout '" + (dir() / "trip.pdf").string() + "' -");
  EXPECT_NE(text.find("PEANUTS, PENICILLIN"), std::string::npos) << text;
  EXPECT_EQ(text.find("NO DATA"), std::string::npos);
}

// The field-trip table: every current child on one page, two lines each.
TEST_F(EmergencyTest, TableListsEveryCurrentChildWithAllergiesAndWhomToCall) {
  records::ChildRecord amy = Child("AMY SMITH");
  SetDigits(amy, c::birthDate, "03021990");
  amy.setPadded(c::allergies, "PEANUTS, PENICILLIN");
  amy.setPadded(c::emergency1Name, "ANN SMITH");
  SetDigits(amy, c::emergency1Phone, "15175550122");
  records::ChildRecord bob = Child("BOB JONES");  // only a second contact
  // Without a birth date the stored age is shown as it is. This value is the lowest a signed byte
  // holds and takes four characters, so it also tests the width of the age column.
  bob.setAge(-128);
  bob.setPadded(c::emergency2Name, "TOM JONES");
  SetDigits(bob, c::emergency2Phone, " 5175550199");
  records::ChildRecord left = Child("LEFT CHILD");
  SetDigits(left, c::endDate, "02281997");
  writeFolder({amy, bob, left, Child("NO DATA")});

  const Outcome r = run({"emergency", "--table"});
  ASSERT_EQ(r.code, 0) << r.err;
  // The whole output is compared, which fixes the columns, the order and the count of 3 without
  // the child who left. Bob's row shows the second contact taking the place of a missing first
  // one.
  EXPECT_EQ(r.out,
            "EMERGENCY TABLE OF THE CURRENT CHILDREN      LITTLE STARS DAY CARE\n"
            "Printed 1997-03-01, 3 children\n" +
                std::string(75, '=') +
                "\n"
                "CHILD                      AGE  ALLERGIES\n"
                "                                EMERGENCY CONTACT          PHONE\n" +
                std::string(75, '-') +
                "\n"
                "AMY SMITH                    6  PEANUTS, PENICILLIN\n"
                "                                ANN SMITH                  1-(517)-555-0122\n"
                "BOB JONES                 -128  none recorded\n"
                "                                TOM JONES                   -(517)-555-0199\n"
                "NO DATA                      0  none recorded\n"
                "                                none recorded\n");
  // One page is enough here, so the notice about further pages must not appear.
  EXPECT_TRUE(r.err.empty()) << r.err;

  writeFile("Printer.400", "file printed.prn\n");
  ASSERT_EQ(run({"emergency", "--table", "--print"}).code, 0);
  const std::string printed = readFile("printed.prn");
  EXPECT_EQ(std::count(printed.begin(), printed.end(), '\f'), 1);
}

// A page holds 25 children; more go on to further pages, each with its heading, and the
// user is told.
TEST_F(EmergencyTest, TablePastOnePageContinuesWithItsHeadingAndSaysSo) {
  std::vector<records::ChildRecord> children;
  // Numbering from 100 keeps three digits in each name, so name order is number order and no name
  // is found inside another.
  for (int i = 0; i < 26; ++i) children.push_back(Child("CHILD " + std::to_string(100 + i)));
  writeFolder(children);
  const Outcome one = run({"emergency", "--table", "--child", "child 100"});
  EXPECT_NE(one.out.find("Printed 1997-03-01, 1 child\n"), std::string::npos) << one.out;

  const Outcome r = run({"emergency", "--table", "--pdf", "trip.pdf"});
  ASSERT_EQ(r.code, 0) << r.err;
  // The notice goes to the error stream while the exit code stays 0: a second page is worth
  // telling, not a failure.
  EXPECT_NE(r.err.find("the table of 26 children takes 2 pages (a page holds 25)"),
            std::string::npos)
      << r.err;
  const std::string pdf = (dir() / "trip.pdf").string();
  EXPECT_NE(CommandOutput("pdfinfo '" + pdf + "'").find("Pages:           2"), std::string::npos);
  const std::string first = CommandOutput("pdftotext -f 1 -l 1 -layout '" + pdf + "' -");
  EXPECT_NE(first.find("26 children, page 1 of 2"), std::string::npos) << first;
  // CHILD 100 to CHILD 124 are the 25 that fill the first page; CHILD 125 is the 26th and opens
  // the second.
  EXPECT_NE(first.find("CHILD 124"), std::string::npos);
  EXPECT_EQ(first.find("CHILD 125"), std::string::npos);
  const std::string second = CommandOutput("pdftotext -f 2 -l 2 -layout '" + pdf + "' -");
  EXPECT_NE(second.find("page 2 of 2"), std::string::npos) << second;
  EXPECT_NE(second.find("EMERGENCY CONTACT"), std::string::npos);
  EXPECT_NE(second.find("CHILD 125"), std::string::npos);
}

}  // namespace
}  // namespace xfer_test
