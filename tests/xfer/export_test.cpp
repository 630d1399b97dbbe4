/*
 * Checks the tables and JSON that the export command writes, and the helpers that turn text and
 * hours into cells. The folder tests lay child records, run export and parse the output back, with
 * ParseCsv or nlohmann::json, so they compare values; raw text is examined where quoting and line
 * ends are the subject. The two forms differ on purpose: a CSV cell marks text that a spreadsheet
 * would run and shows amounts with two decimals, while JSON keeps the text as it is and holds
 * amounts as numbers. Rows come out in name order, whatever the order in the file.
 */
#include <nlohmann/json.hpp>

#include "kit/amount_text.h"
#include "records/data_files.h"
#include "tests/xfer/xfer_fixture.h"
#include "xfer/formats/csv_reader.h"
#include "xfer/formats/field_text.h"
#include "xfer/formats/table_writers.h"

namespace xfer_test {
namespace {

namespace c = records::child;

class ExportTest : public XferTest {
 protected:
  // One row per child, by header name.
  std::vector<std::map<std::string, std::string>> childRows() {
    // The checks in this function are EXPECT because the ASSERT macros return without a value and
    // so compile only in void functions.
    const Outcome r = run({"export", "children"});
    EXPECT_EQ(r.code, 0) << r.err;
    const auto rows = ParseCsv(r.out);
    std::vector<std::map<std::string, std::string>> out;
    for (std::size_t i = 1; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].size(), rows[0].size()) << "row " << i;
      std::map<std::string, std::string> row;
      // Bounded by both lengths: a short row is reported by the check above and then leaves its
      // last columns out, instead of being read past its end.
      for (std::size_t k = 0; k < rows[0].size() && k < rows[i].size(); ++k) {
        row[rows[0][k]] = rows[i][k];
      }
      out.push_back(row);
    }
    return out;
  }
};

// One record with a value for each awkward case: commas and quotes, bytes above ASCII, dates that
// are whole, cut short or impossible, a short phone number and a negative balance.
records::ChildRecord AwkwardChild() {
  records::ChildRecord child = Child("SMITH, AMY \"AJ\"");
  child.setPadded(c::room, "Caf\x82");                      // CP437 e acute
  // A hex escape swallows every hex digit that follows it. These work because o and l are not hex
  // digits; before a letter from a to f the literal would have to be split.
  child.setPadded(c::fatherName, "Fran\x87ois M\x81ller");  // c cedilla, u umlaut
  SetDigits(child, c::birthDate, "05141990");               // real date, blank spaces behind
  SetDigits(child, c::startDate, "051419");                 // typed only as far as 05/14/19
  SetDigits(child, c::endDate, "02301996");                 // digits of no real date
  SetDigits(child, c::homePhone, "15551234567");
  SetDigits(child, c::fatherWorkPhone, "555");
  child.setCut(c::zip, "48901");
  child.setCut(c::state, "MI");
  child.setCut(c::ratePer, "HOURLY");
  child.setRateAmount(2.5L);
  child.setBalanceOwed(-12.5L);
  child.setAge(6);
  child.setPadded(c::allergies, "PEANUTS, \"TREE\" NUTS");
  child.setCut(c::notes, "ONE, \"TWO\"");
  // Only the third date is filled, so dtpDate3 must show it while dtpDate1 stays empty.
  SetDigits(child, c::dtpDate(3), "06011992");
  return child;
}

TEST_F(ExportTest, ChildrenCsvShowsAwkwardValuesAsTheyRead) {
  records::ChildRecord blank;  // a record never saved: every byte 0x20
  writeFolder({AwkwardChild(), blank});
  const auto rows = childRows();
  ASSERT_EQ(rows.size(), 2u);
  // The blank record's name is 25 spaces, which sorts before every letter.
  const auto& never = rows[0];
  const auto& amy = rows[1];

  // A real date is turned round, 05141990 into 1990-05-14, while 051419 and 02301996 keep their
  // digits as typed. Phone digits fill a fixed pattern from the left: 555 puts one 5 before the
  // first dash and two inside the brackets, and the other places stay blank.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"childName", "SMITH, AMY \"AJ\""},
      {"room", "Caf\u00e9"},
      {"fatherName", "Fran\u00e7ois M\u00fcller"},
      {"birthDate", "1990-05-14"},
      {"startDate", "051419"},
      {"endDate", "02301996"},
      {"homePhone", "1-(555)-123-4567"},
      {"fatherWorkPhone", "5-(55 )-   -"},
      {"fatherHomePhone", ""},
      {"zip", "48901"},
      {"state", "MI"},
      {"ratePer", "HOURLY"},
      {"rateAmount", "2.50"},
      {"balanceOwed", "-12.50"},
      {"paidYearToDate", "0.00"},
      {"age", "6"},
      {"allergies", "PEANUTS, \"TREE\" NUTS"},
      {"notes", "ONE, \"TWO\""},
      {"dtpDate3", "1992-06-01"},
      {"dtpDate1", ""},
  };
  for (const auto& [column, value] : cases) {
    EXPECT_EQ(amy.at(column), value) << column;
  }
  for (const auto& [column, value] : never) {
    if (column == "age") {
      // The age is a number in a single byte, and a byte of 0x20 reads as 32. Nothing in the
      // record tells this from a typed age of 32.
      EXPECT_EQ(value, "32");
    } else if (column == "rateAmount" || column == "balanceOwed" || column == "paidYearToDate") {
      // Amounts made of 0x20 bytes must come out as zero, not as an empty cell.
      EXPECT_EQ(value, "0.00") << column;
    } else {
      EXPECT_EQ(value, "") << column;
    }
  }
}

TEST_F(ExportTest, CsvQuotesOnlyWhereNeededAndEndsRecordsInCrLf) {
  writeFolder({AwkwardChild()});
  const Outcome r = run({"export", "children"});
  // Searched in the raw output, since ParseCsv would take the quotes away. The name is quoted and
  // its inner quotes doubled; the room and the phone number, with no comma or quote in them, stay
  // bare. The leading line end shows that the header row is closed the same way.
  EXPECT_NE(r.out.find("\r\n\"SMITH, AMY \"\"AJ\"\"\",Caf\u00e9,1-(555)-123-4567,6,"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.substr(r.out.size() - 2), "\r\n");
}

TEST(SpreadsheetText, TextThatASpreadsheetWouldRunGetsAnApostrophe) {
  // Only the first character decides, so A=B and an equals sign behind a space are left alone.
  const std::pair<std::string, std::string> cases[] = {
      {"=HYPERLINK(\"http://x\")", "'=HYPERLINK(\"http://x\")"},
      {"+1 555", "'+1 555"},
      {"-12.50", "'-12.50"},  // text that looks like a number is still text
      {"@SUM(A1)", "'@SUM(A1)"},
      {"\tTAB", "'\tTAB"},
      {"\rCR", "'\rCR"},
      {"'QUOTED", "''QUOTED"},  // so that reading drops exactly one
      {"A=B", "A=B"},
      {" =1", " =1"},
      {"", ""},
  };
  for (const auto& [text, cell] : cases) {
    EXPECT_EQ(xfer::SpreadsheetText(text), cell) << text;
    // The way back must give the exact text, also for text that began with an apostrophe of its
    // own.
    EXPECT_EQ(xfer::TextOfCell(cell), text) << cell;
  }
}

// Hours as export writes them: at most two decimals, no trailing zeros, quarter hours and
// every other value alike.
TEST(HoursText, TwoDecimalsAtMostWithoutTrailingZeros) {
  // 7.125 is exact in binary, so it is a true half and shows that halves round up to 7.13. 0.004
  // rounds to nothing and negative zero loses its sign. The large values show that zeros before
  // the decimal point are not trimmed.
  const std::pair<float, std::string> cases[] = {
      {0.0f, "0"},
      {8.0f, "8"},
      {8.5f, "8.5"},
      {8.25f, "8.25"},
      {0.75f, "0.75"},
      {7.1f, "7.1"},
      {7.125f, "7.13"},
      {0.004f, "0"},
      {-0.25f, "-0.25"},
      {-0.0f, "0"},
      {123456.75f, "123456.75"},
      {16777216.0f, "16777216"},
      {1e9f, "1000000000"},
  };
  for (const auto& [hours, text] : cases) EXPECT_EQ(xfer::HoursText(hours), text) << hours;
  // Each quarter hour of a week and more reads as the amount text trimmed.
  for (int q = 0; q < 4 * 24 * 8; ++q) {
    // Runs from 0 to 191.75 hours. Quarters are exact in a float, so no rounding can blur the
    // comparison.
    const float hours = static_cast<float>(q) / 4;
    std::string trimmed = kit::AmountText(hours, 2);
    while (trimmed.back() == '0') trimmed.pop_back();
    // The point stops the loop above from eating zeros of the whole number: 10.00 becomes 10. with
    // its point, and then 10.
    if (trimmed.back() == '.') trimmed.pop_back();
    EXPECT_EQ(xfer::HoursText(hours), trimmed) << hours;
  }
}

// Text cells that a spreadsheet would run as formulas are written as text; the numbers
// xfer4 writes (a negative amount among them) stay numbers.
TEST_F(ExportTest, FormulaLikeTextIsWrittenAsTextAndNumbersStayNumbers) {
  records::ChildRecord child = Child("=HYPERLINK(\"http://x\")");
  child.setPadded(c::room, "+1");
  child.setPadded(c::allergies, "-NONE-");
  child.setPadded(c::fatherName, "@DAD");
  child.setCut(c::notes, "'QUOTED");
  child.setBalanceOwed(-12.5L);
  AddPayment(child, {"Jan 5, 1996", "01011996", "01051996", -12.5L, 0});
  writeFolder({child});
  // A copy, because a reference from at would dangle once the temporary vector is gone.
  const auto row = childRows().at(0);
  // ParseCsv undoes the CSV quoting only, so the added apostrophe is still in these cells;
  // TextOfCell is what takes it off.
  const std::pair<std::string, std::string> cases[] = {
      {"childName", "'=HYPERLINK(\"http://x\")"},
      {"room", "'+1"},
      {"allergies", "'-NONE-"},
      {"fatherName", "'@DAD"},
      {"notes", "''QUOTED"},
      {"balanceOwed", "-12.50"},
  };
  for (const auto& [column, cell] : cases) EXPECT_EQ(row.at(column), cell) << column;

  const auto payments = ParseCsv(run({"export", "payments"}).out);
  ASSERT_EQ(payments.size(), 2u);
  EXPECT_EQ(payments[1][0], "'=HYPERLINK(\"http://x\")");
  // Column 12 is amountPaid, behind the name, the slot, three dates and seven days. It starts with
  // a minus just as -NONE- does, but it is written as a number and gets no apostrophe.
  EXPECT_EQ(payments[1][12], "-12.50");

  const auto json = nlohmann::json::parse(run({"export", "children", "--json"}).out);
  // JSON is not opened as cells, so the text carries no added apostrophe.
  EXPECT_EQ(json[0]["childName"], "=HYPERLINK(\"http://x\")");
  EXPECT_EQ(json[0]["notes"], "'QUOTED");
}

TEST_F(ExportTest, PaymentsOneRowEachInTheOrderEntered) {
  records::ChildRecord amy = Child("AMY");
  AddPayment(amy, {"Dec 30, 1995", "12181995", "12291995", 80, 0});
  AddPayment(amy, {"Jan 5, 1996", "01011996", "01051996", 42.25L, 7.5F});
  records::ChildRecord bob = Child("BOB");
  writeFolder({bob, amy});
  const Outcome r = run({"export", "payments"});
  ASSERT_EQ(r.code, 0) << r.err;
  const auto rows = ParseCsv(r.out);
  // The header and AMY's two payments. BOB has none and therefore no row.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0],
            (std::vector<std::string>{"childName", "slot", "entryDate", "periodFrom",
                                      "periodThrough", "monday", "tuesday", "wednesday", "thursday",
                                      "friday", "saturday", "sunday", "amountPaid"}));
  // Hours of zero are written as 0, while an amount keeps its two decimals.
  EXPECT_EQ(rows[1], (std::vector<std::string>{"AMY", "1", "1995-12-30", "1995-12-18", "1995-12-29",
                                               "0", "0", "0", "0", "0", "0", "0", "80.00"}));
  EXPECT_EQ(rows[2][2], "1996-01-05");
  EXPECT_EQ(rows[2][5], "7.5");
  EXPECT_EQ(rows[2][12], "42.25");
}

TEST_F(ExportTest, JsonParsesBackWithPaymentsNestedUnderEachChild) {
  records::ChildRecord amy = AwkwardChild();
  AddPayment(amy, {"Mar 15, 1996", "03011996", "03141996", 120, 8});
  writeFolder({amy, Child("ZOE")});
  for (const char* what : {"children", "payments"}) {
    const Outcome r = run({"export", what, "--json"});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto json = nlohmann::json::parse(r.out);
    ASSERT_TRUE(json.is_array());
    // Asserted before indexing, because operator[] on a const json array does not check its
    // bounds.
    ASSERT_EQ(json.size(), 2u) << what;
    const auto& first = json[0];
    EXPECT_EQ(first["childName"], "SMITH, AMY \"AJ\"");
    ASSERT_EQ(first["payments"].size(), 1u);
    EXPECT_EQ(first["payments"][0]["entryDate"], "1996-03-15");
    EXPECT_EQ(first["payments"][0]["amountPaid"], 120.0);
    EXPECT_EQ(first["payments"][0]["friday"], 8.0);
    // Unlike in the CSV, a child without payments still appears, with an empty list.
    EXPECT_TRUE(json[1]["payments"].empty());
    if (std::string(what) == "children") {
      EXPECT_EQ(first["notes"], "ONE, \"TWO\"");
      EXPECT_EQ(first["balanceOwed"], -12.5);
      EXPECT_EQ(first["age"], 6);
      EXPECT_EQ(first["room"], "Caf\u00e9");
    } else {
      // Both exports nest the payments alike; the payments export leaves out child fields such as
      // the room.
      EXPECT_FALSE(first.contains("room"));
    }
  }
}

// The children are read again in name order from their files: a run in file order, a run
// in reverse and the archive each give every child once, with its own payments.
TEST_F(ExportTest, PaymentsFollowEachChildInNameOrderWhateverTheFileOrder) {
  // The number k ties a name to its payment: k = 7 gives CHILD 107, who paid 7. Adding 100 keeps
  // every number at three digits, so that text order is number order; without it CHILD 10 would
  // sort before CHILD 2.
  const auto named = [](int k) {
    records::ChildRecord child = Child("CHILD " + std::to_string(100 + k));
    AddPayment(child, {"Jan 5, 1996", "01011996", "01051996", static_cast<long double>(k), 0});
    return child;
  };
  std::vector<records::ChildRecord> children;
  for (int k = 0; k < 60; ++k) children.push_back(named(k));
  // The last forty go in backwards, so file position 60 holds CHILD 199 and position 99 holds
  // CHILD 160.
  for (int k = 99; k >= 60; --k) children.push_back(named(k));
  writeFolder(children);
  std::string archive;
  for (int k = 100; k < 120; ++k) {
    const records::ChildRecord child = named(k);
    // The archive is laid as whole records end to end, with nothing between them.
    archive.append(reinterpret_cast<const char*>(child.bytes().data()), child.bytes().size());
  }
  writeFile(records::kArchiveFileName, archive);
  for (const bool withArchive : {false, true}) {
    std::vector<std::string_view> args = {"export", "payments", "--json"};
    if (withArchive) args.push_back("--archive");
    const Outcome r = run(args);
    ASSERT_EQ(r.code, 0) << r.err;
    const auto json = nlohmann::json::parse(r.out);
    ASSERT_EQ(json.size(), withArchive ? 120u : 100u);
    for (std::size_t k = 0; k < json.size(); ++k) {
      EXPECT_EQ(json[k]["childName"], "CHILD " + std::to_string(100 + k));
      ASSERT_EQ(json[k]["payments"].size(), 1u) << k;
      // The place in the output must equal the amount paid, so a payment given to a neighbouring
      // child shows at once.
      EXPECT_EQ(json[k]["payments"][0]["amountPaid"], static_cast<double>(k));
    }
  }
}

TEST_F(ExportTest, OutputFileIsWrittenWholeAndNeverOverADataFile) {
  writeFolder({Child("AMY")});
  const Outcome r = run({"export", "children", "-o", "kids.csv"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(r.out.empty());
  // The header row and AMY.
  EXPECT_EQ(ParseCsv(readFile("kids.csv")).size(), 2u);

  const auto before = snapshot();
  // The words are well formed, so the refusal is exit code 1 and not the 2 of a usage error. This
  // also covers the long spelling with an equals sign, beside -o above.
  const Outcome refused = run({"export", "children", "--output=myinfo.400"});
  EXPECT_EQ(refused.code, 1);
  EXPECT_NE(refused.err.find("data files"), std::string::npos) << refused.err;
  // The snapshot already holds kids.csv, so any new or altered file it lists would come from the
  // refused run.
  EXPECT_EQ(snapshot(), before);
}

}  // namespace
}  // namespace xfer_test
