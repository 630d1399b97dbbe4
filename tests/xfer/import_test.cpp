/*
 * Tests the import of children from a CSV table on two levels. The first tests hand the table as
 * text to xfer::ImportChildren under a fixed date and look at the records and problems it returns,
 * with no folder involved. The ImportCommandTest cases run the command on a data folder and check
 * its exit code, its messages and the files it leaves. The flow is the same on both: cells are
 * turned into the bytes the child form would store, and give either records to merge into the
 * sorted child file or problems that stop the whole import.
 */
#include <cstring>

#include "records/payment_history.h"
#include "records/real48.h"
#include "records/roster.h"
#include "tests/xfer/writing_fixture.h"
#include "xfer/formats/child_columns.h"
#include "xfer/operations/child_import.h"

namespace xfer_test {
namespace {

namespace c = records::child;

// Fixed so that ages worked out from a birth date do not change with the machine's clock. The
// expected ages below are counted from this March, so another date here needs other ages there.
constexpr platform::DateTime kToday{1997, 3, 1, 9, 30, 0};

std::string Stored(const records::ChildRecord& child, records::StringField f) {
  return child.get(f);
}

// With asTyped false, letters are stored in upper case; with true, they keep the case they have in
// the table.
xfer::ChildImport Import(std::string_view csv, bool asTyped = false) {
  return xfer::ImportChildren(csv, asTyped, kToday);
}

// One row goes through the kinds of value a child can have: text, dates, a phone, amounts and an
// age. The strings are compared at full width, so the padding blanks are part of what is checked.
TEST(ImportChildren, StoresEachValueAsTheFormStoresWhatIsTyped) {
  const xfer::ChildImport imported = Import(
      "childName,birthDate,endDate,homePhone,zip,state,ratePer,notes,rateAmount,balanceOwed,age,"
      "room\r\n"
      "amy smith,1990-05-14,0630,5-(551)-234-567,48901,mi,hourly,\"likes "
      "\"\"blocks\"\"\",85.5,-12.50,6,"
      "Caf\xC3\xA9\r\n");
  // The message after << is evaluated only when the assertion fails, which is just when
  // problems[0] exists.
  ASSERT_TRUE(imported.problems.empty()) << xfer::ProblemText(imported.problems[0]);
  ASSERT_EQ(imported.count(), 1u);
  const records::ChildRecord& amy = imported.record(0);
  EXPECT_EQ(Stored(amy, c::childName), "AMY SMITH" + std::string(16, ' '));
  EXPECT_EQ(Stored(amy, c::birthDate), "05141990  ");
  // Four digits are accepted as a date and fill its first four positions.
  EXPECT_EQ(Stored(amy, c::endDate), "0630      ");
  // The ten digits follow the picture from its first position, so the 5 takes the first of the
  // eleven and the last stays blank.
  EXPECT_EQ(Stored(amy, c::homePhone), "5551234567      ");
  EXPECT_EQ(Stored(amy, c::zip), "48901");
  EXPECT_EQ(Stored(amy, c::state), "MI");
  EXPECT_EQ(Stored(amy, c::ratePer), "HOURLY");
  // The doubled quotes of the CSV cell come back as single ones: 14 characters, then 18 blanks up
  // to the field's 32.
  EXPECT_EQ(Stored(amy, c::notes), "LIKES \"BLOCKS\"" + std::string(18, ' '));
  EXPECT_EQ(Stored(amy, c::room), "CAF\x82      ");  // CP437 e acute, not upper-cased
  EXPECT_EQ(amy.rateAmount(), records::RoundToReal48(85.5L));
  EXPECT_EQ(amy.balanceOwed(), -12.5L);
  EXPECT_EQ(amy.age(), 6);
  EXPECT_EQ(amy.paymentCount(), 0);
  EXPECT_EQ(amy.bytes()[c::paidYearToDate], 0x20);  // a missing column stays blank
  EXPECT_TRUE(amy.slotFree(1));

  const xfer::ChildImport typed = Import("childName,notes\nAmy Smith,abc\n", true);
  EXPECT_EQ(Stored(typed.record(0), c::childName), "Amy Smith" + std::string(16, ' '));
  EXPECT_EQ(Stored(typed.record(0), c::notes), "abc" + std::string(29, ' '));
}

// An imported child is kept as the bytes before its payment slots: every column must be
// stored there, or a value given for it would be lost.
TEST(ImportChildren, EveryColumnIsStoredBeforeThePaymentSlots) {
  for (const xfer::ChildColumn& column : xfer::ChildColumns()) {
    using K = xfer::ColumnKind;
    // The offset just past the column's last byte. A string has a length byte before its
    // characters, hence the extra 1: a field at offset 0 with capacity 25 would end at 26.
    const std::size_t end = column.kind == K::Age    ? column.offset + 1
                            : column.kind == K::Rate ? column.offset + 10
                            : column.kind == K::Money
                                ? column.offset + 6
                                : column.field.offset + 1u + column.field.capacity;
    // Equal is allowed because the end is exclusive: a column may fill the head up to its last
    // byte.
    EXPECT_LE(end, xfer::ChildImport::kHeadSize) << column.header;
  }
}

TEST(ImportChildren, EveryBadValueIsReportedWithItsLineAndColumn) {
  struct Case {
    std::string column, value, problem;
  };
  // The problem is only a part of the expected text, so the wording around it may change without
  // breaking a case.
  const Case cases[] = {
      {"childName", std::string(26, 'A'), "longer than 25 characters"},
      {"birthDate", "1990-02-30", "not a real date"},
      {"birthDate", "05/1x/1990", "only digits"},
      {"startDate", "123456789", "more than 8 digits"},
      {"homePhone", "5-(551)/234", "does not follow the picture"},
      {"zip", "4890A", "only digits"},
      {"rateAmount", "123456.00", "at most 5 digits"},
      {"rateAmount", "12.345", "at most 5 digits and 2 decimals"},
      {"balanceOwed", "1e50", "not an amount"},
      {"balanceOwed", "9" + std::string(40, '9'), "too large for a 6-byte real"},
      {"age", "200", "-128 to 127"},
      {"room", "\xE2\x82\xAC", "U+20AC cannot be shown"},
      {"room", "\xC3", "not valid UTF-8"},
      {"birthDate", "2/30/1994", "not a real date (MM/DD/YYYY)"},
      {"birthDate", "13/45/1996", "not a real date (MM/DD/YYYY)"},
      {"birthDate", "99999999", "not a real date (MMDDYYYY)"},
      {"endDate", "02/30/1996", "not a real date (MM/DD/YYYY)"},
      {"birthDate", "4/2/94", "does not follow the picture"},
      {"homePhone", "555-1234", "does not follow the picture"},
      {"homePhone", "(217) 555-200", "does not follow the picture"},
      {"balanceOwed", "1,25.00", "not an amount"},
      {"balanceOwed", "$12,50", "not an amount"},
      {"balanceOwed", "$,125.00", "not an amount"},
      {"rateAmount", "$123,456.00", "at most 5 digits"},
  };
  for (const Case& k : cases) {
    const std::string csv =
        "childName," + k.column + "\nGOOD CHILD,\nBAD CHILD,\"" + k.value + "\"\n";
    const xfer::ChildImport imported =
        Import(k.column == "childName" ? "childName\n\"" + k.value + "\"\n" : csv);
    // Exactly one: the same bad value must not be told twice, and problems[0] below needs it to be
    // there.
    ASSERT_EQ(imported.problems.size(), 1u) << k.column << " " << k.value;
    const std::string text = xfer::ProblemText(imported.problems[0]);
    EXPECT_NE(text.find(k.problem), std::string::npos) << text;
    EXPECT_NE(text.find(k.column == "childName" ? "line 2, column 1 (childName)"
                                                : "line 3, column 2 (" + k.column + ")"),
              std::string::npos)
        << text;
  }
}

// Values as spreadsheets write them are stored as the form stores them typed.
TEST(ImportChildren, ReadsDatesPhonesAndMoneyAsSpreadsheetsWriteThem) {
  struct Case {
    std::string column, value, stored;
  };
  // A phone has eleven positions: (217) 555-2001 leaves the first blank, and a leading 1 fills it.
  // A cell that already follows the form's picture, such as 5-(551)-234-567, keeps its digits in
  // their places. A one-digit month or day gets its zero, 4/2/1994 giving 04021994, while 4/2/94
  // is refused in the test above.
  const Case cases[] = {
      {"birthDate", "4/2/1994", "04021994  "},
      {"birthDate", "04/02/1994", "04021994  "},
      {"birthDate", "12/31/1999", "12311999  "},
      {"birthDate", "05/14/19", "051419    "},  // as shown when typed only so far
      {"homePhone", "(217) 555-2001", " 2175552001     "},
      {"homePhone", "217-555-2002", " 2175552002     "},
      {"homePhone", "2175552003", " 2175552003     "},
      {"homePhone", "217.555.2004", " 2175552004     "},
      {"homePhone", "1 (217) 555-2005", "12175552005     "},
      {"homePhone", "+1 217 555 2006", "12175552006     "},
      {"homePhone", "1-(217)-555-2007", "12175552007     "},
      {"homePhone", " -(217)-555-2008", " 2175552008     "},
      {"homePhone", "5-(551)-234-567", "5551234567      "},
      {"homePhone", "15551234567", "15551234567     "},
  };
  for (const Case& k : cases) {
    const xfer::ChildImport imported =
        Import("childName," + k.column + "\nAMY,\"" + k.value + "\"\n");
    ASSERT_TRUE(imported.problems.empty())
        << k.value << ": " << xfer::ProblemText(imported.problems[0]);
    // Any column other than birthDate is looked up as homePhone, so a case for a third column
    // needs this choice extended.
    records::StringField field = k.column == "birthDate" ? c::birthDate : c::homePhone;
    EXPECT_EQ(Stored(imported.record(0), field), k.stored) << k.value;
  }

  // Commas are taken between groups of three, so 1,250.00 passes here while 1,25.00 is refused
  // above. The minus may stand before or after the dollar sign.
  const std::pair<std::string, long double> amounts[] = {
      {"$1,250.00", 1250},         {"-$12.50", -12.5}, {"$-12.50", -12.5},
      {"1,234,567.8", 1234567.8L}, {"$0.5", 0.5},      {"-12.50", -12.5},
  };
  for (const auto& [text, amount] : amounts) {
    const xfer::ChildImport imported = Import("childName,balanceOwed\nAMY,\"" + text + "\"\n");
    ASSERT_TRUE(imported.problems.empty())
        << text << ": " << xfer::ProblemText(imported.problems[0]);
    // 1234567.8 has no exact binary form, so the expected amount is rounded to a 6-byte real
    // before the two are compared.
    EXPECT_EQ(imported.record(0).balanceOwed(), records::RoundToReal48(amount)) << text;
  }
  // Five digits before the point are the most a rate takes, and neither the dollar sign nor the
  // comma counts as one. $123,456.00 with its six is refused above.
  const xfer::ChildImport rate = Import("childName,rateAmount\nAMY,\"$12,345.00\"\n");
  ASSERT_TRUE(rate.problems.empty());
  EXPECT_EQ(rate.record(0).rateAmount(), 12345.0L);
}

// A row without an age gets the one the child form works out from the birth date (the
// month counts, not the day; more than 16 years back gives 0); a given age is kept.
TEST(ImportChildren, AgeIsWorkedOutFromTheBirthDateAsTheFormDoes) {
  const xfer::ChildImport imported = Import(
      "childName,birthDate,age\n"
      "AMY,05/14/1990,\n"     // March 1997: 6, the birthday month is still to come
      "BOB,3/31/1993,\n"      // 4 already in March, though the day is later
      "CAL,1980-01-01,\n"     // 17 years back: 0
      "DEE,,\n"               // no birth date: 0
      "EVE,05/14/1990,9\n");  // an age of its own
  ASSERT_TRUE(imported.problems.empty()) << xfer::ProblemText(imported.problems[0]);
  // In the table's order. For AMY, 1997 less 1990 is 7, less one because May comes after March.
  // For CAL the 17 years are over 16, so the age is 0.
  const int ages[] = {6, 4, 0, 0, 9};
  for (std::size_t i = 0; i < std::size(ages); ++i)
    EXPECT_EQ(imported.record(i).age(), ages[i]) << i;
  // Leaving the age column out altogether works like leaving its cell empty.
  EXPECT_EQ(Import("childName,birthDate\nAMY,1990-05-14\n").record(0).age(), 6);
}

// Text cells lose the one apostrophe that export puts before text a spreadsheet would run.
TEST(ImportChildren, ALeadingApostropheOfATextCellIsDropped) {
  // The text cells carry an apostrophe before =, before - and before another apostrophe. Only the
  // first one goes, so ''QUOTED keeps one as its own text.
  const xfer::ChildImport imported = Import(
      "childName,room,notes,balanceOwed\n"
      "\"'=HYPERLINK(\"\"x\"\")\",'-1,''QUOTED,-12.50\n",
      true);
  ASSERT_TRUE(imported.problems.empty()) << xfer::ProblemText(imported.problems[0]);
  const records::ChildRecord& child = imported.record(0);
  EXPECT_EQ(Stored(child, c::childName), "=HYPERLINK(\"x\")" + std::string(10, ' '));
  EXPECT_EQ(Stored(child, c::room), "-1" + std::string(8, ' '));
  EXPECT_EQ(Stored(child, c::notes), "'QUOTED" + std::string(25, ' '));
  EXPECT_EQ(child.balanceOwed(), -12.5L);
  // Numbers carry no apostrophe.
  EXPECT_FALSE(Import("childName,balanceOwed\nAMY,'-12.50\n").problems.empty());
}

TEST(ImportChildren, TheTableItselfIsChecked) {
  const std::pair<std::string, std::string> cases[] = {
      {"childName,shoeSize\nAMY,4\n", "line 1, column 2 (shoeSize): no such column"},
      {"childName,room,room\nAMY,1,2\n", "column 3 (room): the column is named twice"},
      {"childName,room\nAMY\n", "line 2: 1 fields where the header has 2"},
      {"childName,room\n,1\n", "line 2: the child has no name"},
      {"childName\n\"AMY\n", "a quoted field is not closed"},
      {"childName\nA\"MY\n", "line 2, column 1: a quote inside a field that is not quoted"},
      {"childName,room\n\"AMY\"\rB\n", "line 2, column 1: text after the closing quote"},
      // Text that is not CSV is the problem told, even past rows or a header with problems.
      {"childName\n,\n\"AMY\n", "line 4, column 1: a quoted field is not closed"},
      {"childName,shoeSize\nAMY,4\nA\"MY,4\n", "line 3, column 1: a quote inside"},
      {"", "the file is empty"},
  };
  for (const auto& [csv, problem] : cases) {
    const xfer::ChildImport imported = Import(csv);
    ASSERT_FALSE(imported.problems.empty()) << csv;
    EXPECT_NE(xfer::ProblemText(imported.problems[0]).find(problem), std::string::npos)
        << xfer::ProblemText(imported.problems[0]);
  }
}

// Runs the command on a folder that begins with two children, so a record count in these tests is
// 2 plus the rows added, unless a test writes the folder anew.
class ImportCommandTest : public XferTest {
 protected:
  void SetUp() override {
    provider.setCut(records::provider::licenseNumber, "");
    writeFolder({FormChild("ZOE BROWN"), FormChild("BOB GREEN")});
  }
};

TEST_F(ImportCommandTest, AddsGoodRowsSortedAndSkipsNamesThatExist) {
  // Names are compared as they would be stored, so zoe brown meets the ZOE BROWN already there.
  writeFile("new.csv", "childName,room\nadam,1\nzoe brown,2\nAnn,3\n");
  const Outcome r = run({"import", "children", "new.csv", "--no-backup"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("added ADAM (line 2)"), std::string::npos);
  EXPECT_NE(r.out.find("skipped ZOE BROWN (line 3): a child of that name is in the child file "
                       "already"),
            std::string::npos);
  const Outcome exported = run({"export", "children"});
  const auto rows = ParseCsv(exported.out);
  // The header and four children: the two there before, ADAM and ANN.
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[1][0], "ADAM");  // the file itself is in brelo4's order
  // Byte 0 holds the length of the name; its characters start at 1.
  EXPECT_EQ(readFile("BRELOINF.400").substr(1, 4), "ADAM");
  EXPECT_EQ(run({"check"}).code, 0);

  // The same table again: its three names are all taken by now, but the option lets them in, so 4
  // records become 7.
  const Outcome twice = run({"import", "children", "new.csv", "--allow-same-name", "--no-backup"});
  ASSERT_EQ(twice.code, 0) << twice.err;
  EXPECT_EQ(readFile("BRELOINF.400").size(), 7 * records::kChildRecordSize);
}

// Equal names land as brelo4's sort leaves the records there followed by the added ones in
// the table's order; a skipped row takes no place.
TEST_F(ImportCommandTest, EqualNamesLandAsTheRosterSortsThemAfterTheRecordsThere) {
  // The room tells rows of equal name apart, so a change in their order shows in the bytes
  // compared at the end.
  const std::string csv =
      "childName,room\nZOE BROWN,1\nADAM,2\nBOB GREEN,3\nZOE BROWN,4\nADAM,5\nAMY,6\n";
  writeFile("new.csv", csv);
  // A record there keeps its payments.
  records::ChildRecord paid = FormChild("ZOE BROWN");
  AddPayment(paid, {"Mar 1, 1996", "03011996", "03071996", 80, 0});
  writeFolder({paid, FormChild("BOB GREEN")});
  const std::string before = readFile("BRELOINF.400");
  const Outcome r = run({"import", "children", "new.csv", "--allow-same-name", "--no-backup"});
  ASSERT_EQ(r.code, 0) << r.err;

  // The expected file comes from the roster itself: the records there, then the imported rows in
  // the table's order, then one sort. The order of adding matters, as it is what the sort starts
  // from where names are equal.
  records::Roster roster;
  // Steps one record at a time. The file must be a whole number of records, or the copy would read
  // past the end of the string.
  for (std::size_t at = 0; at < before.size(); at += records::kChildRecordSize) {
    records::ChildRecord there;
    std::memcpy(there.bytes().data(), before.data() + at, records::kChildRecordSize);
    roster.addRecord(there);
  }
  // No row has a birth date, so the ages are 0 whatever the day, and the date fixed for Import
  // cannot make these bytes differ from the command's.
  const xfer::ChildImport imported = Import(csv);
  for (std::size_t i = 0; i < imported.count(); ++i) roster.addRecord(imported.record(i));
  roster.sort(records::Roster::kNameKey, true);
  std::string expected;
  // Positions in the roster count from 1.
  for (std::uint32_t i = 1; i <= roster.count(); ++i)
    expected.append(reinterpret_cast<const char*>(roster.at(i).bytes().data()),
                    records::kChildRecordSize);
  EXPECT_EQ(readFile("BRELOINF.400"), expected);
}

TEST_F(ImportCommandTest, AMissingFileIsNotFound) {
  const auto before = snapshot();
  const Outcome r = run({"import", "children", "missing.csv"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("missing.csv: error 2: not found. Nothing was changed."), std::string::npos)
      << r.err;
  // A missing file has a message of its own and must not be called unreadable as well.
  EXPECT_EQ(r.err.find("cannot be read"), std::string::npos) << r.err;
  EXPECT_EQ(DataFiles(snapshot()), DataFiles(before));
}

// Bytes of the table that would drive the terminal are shown escaped in the messages.
TEST_F(ImportCommandTest, EscapeBytesOfTheTableAreShownEscaped) {
  // The escape sequences stand in the name of a column that does not exist, so the message has to
  // quote them back.
  writeFile("new.csv", "childName,\x1B]0;owned\x07\x1B[2J\nADAM,1\n");
  const Outcome r = run({"import", "children", "new.csv"});
  EXPECT_EQ(r.code, 1);
  // The raw bytes must be gone and the escaped form must be there: a message that merely dropped
  // the name would not pass.
  EXPECT_EQ(r.err.find('\x1B'), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find('\x07'), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("column 2 (\\x1B]0;owned\\x07\\x1B[2J): no such column"), std::string::npos)
      << r.err;
}

// A name the archive or the payment history holds is taken as well: a new child of it
// would be given the payments closed under it.
TEST_F(ImportCommandTest, NamesOfTheArchiveAndTheHistoryAreTakenToo) {
  // CARL LEFT goes only into the archive and DAN GONE only into the payment history, so each skip
  // message must come from its own file.
  records::ChildRecord left = FormChild("CARL LEFT");
  records::ChildRecord gone = FormChild("DAN GONE");
  AddPayment(gone, {"Mar 1, 1996", "03011996", "03071996", 80, 0});
  writeFile("BRELOARC.400", Bytes(left));
  const auto entry = records::HistoryRecord::Of(gone, 1).bytes();
  writeFile("BRELOPAY.400", std::string(entry.begin(), entry.end()));
  // Neither case nor trailing blanks make a name new: Dan Gone followed by two blanks still meets
  // DAN GONE.
  writeFile("new.csv", "childName\ncarl left\nDan Gone  \nEVE NEW\n");
  const Outcome r = run({"import", "children", "new.csv", "--no-backup"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("skipped CARL LEFT (line 2): a child of that name is in the archive "
                       "already"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("skipped DAN GONE (line 3): a child of that name is in the payment "
                       "history already"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("added EVE NEW (line 4)"), std::string::npos);
  EXPECT_EQ(readFile("BRELOINF.400").size(), 3 * records::kChildRecordSize);
}

TEST_F(ImportCommandTest, ABadRowWritesNothing) {
  const auto before = snapshot();
  // ADAM's row is good and is still not added: one bad row, here with month 13, stops the whole
  // table.
  writeFile("new.csv", "childName,birthDate\nADAM,1990-01-01\nEVE,1990-13-01\n");
  const Outcome r = run({"import", "children", "new.csv"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("new.csv: line 3, column 2 (birthDate): is not a real date"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("No child was added. Nothing was changed."), std::string::npos);
  // The first snapshot was taken before new.csv was written, so the table is left out of the
  // comparison.
  auto after = DataFiles(snapshot());
  after.erase("new.csv");
  auto expected = before;
  expected.erase("new.csv");
  EXPECT_EQ(after, expected);
}

// Export, then import into an empty folder: every field reads the same.
TEST_F(ImportCommandTest, ExportThenImportIntoAnEmptyFolderGivesTheSameValues) {
  // The values are those that could get lost on the way: mixed case, a code page 437 byte, dates
  // and phones filled only in part, commas and quotes inside text.
  records::ChildRecord amy = FormChild("Amy Smith");
  amy.setPadded(c::room, "Caf\x82");
  SetDigits(amy, c::birthDate, "05141990");
  SetDigits(amy, c::startDate, "051419");
  SetDigits(amy, c::endDate, "06301996");
  SetDigits(amy, c::homePhone, "15551234567");
  // Two blanks come first: the digits must return to positions 3 to 5 and not move to the front.
  SetDigits(amy, c::fatherWorkPhone, "  555");
  amy.setCut(c::zip, "48901");
  amy.setCut(c::ratePer, "hourly");
  amy.setRateAmount(records::RoundToReal48(2.5L));
  amy.setBalanceOwed(-12.5L);
  // Given, so the import must keep it and not work one out from the birth date.
  amy.setAge(6);
  amy.setPadded(c::allergies, "peanuts, \"tree\" nuts");
  amy.setCut(c::notes, "one, two");
  SetDigits(amy, c::dtpDate(3), "06011992");
  SetDigits(amy, c::motherHomePhone, " 2175552001");  // ten digits, the first position empty
  // Text beginning with = leaves export with an apostrophe that the import takes off again; the
  // next name has one of its own, which must survive.
  amy.setPadded(c::pickUp1Name, "=1+2");
  amy.setPadded(c::pickUp2Name, "'QUOTED");
  writeChildren({amy, FormChild("BOB GREEN")});
  const Outcome exported = run({"export", "children", "-o", "roster.csv"});
  ASSERT_EQ(exported.code, 0) << exported.err;

  std::filesystem::create_directory(dir() / "empty");
  // The new folder holds no roster.csv, so the table's path is not looked up under -C. The option
  // --as-typed keeps Amy Smith and hourly from turning into upper case.
  const Outcome imported = run({"-C", "empty", "import", "children", "roster.csv", "--as-typed"});
  ASSERT_EQ(imported.code, 0) << imported.err;
  const Outcome again = run({"-C", "empty", "export", "children"});
  // The two exports are compared as text, so a field that export does not write is not covered
  // here.
  EXPECT_EQ(again.out, readFile("roster.csv"));
}

}  // namespace
}  // namespace xfer_test
