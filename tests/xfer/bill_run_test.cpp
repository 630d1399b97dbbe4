// The billing run from the shell: the March of two families on a folder, listed, posted
// once, a week billed again after a visit is typed in, and the invoices written.
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "tests/xfer/march_folder.h"

namespace xfer_test {
namespace {

using nlohmann::json;

// Every test starts at 19:00 on March 29, 2024, with nothing posted by bill-run. The ledger holds
// four entries at that point, and the counts further down build on those four.
class BillRunTest : public XferTest {
 protected:
  void SetUp() override {
    clock.set({2024, 3, 29, 19, 0, 0});
    writeFolder(MarchChildren());
    writeFile("BRELOATT.400", MarchAttendance());
    // The account commands work on the folder, so they run after the files are written, and in the
    // order the list gives them.
    for (const auto& words : MarchAccountCommands()) ok(words);
  }
  // Returns standard output alone. The exit code is checked with EXPECT, so a failed command is
  // reported by its first word and the test goes on; args must therefore hold at least one word.
  std::string ok(std::vector<std::string_view> args) const {
    const Outcome r = run(args);
    EXPECT_EQ(r.code, 0) << args[0] << ": " << r.err;
    return r.out;
  }
  // A visit typed in from the paper sheet.
  void add(const march::Stay& stay) const {
    // The argument list holds views, so the day's text is kept in a string that lives until the
    // command has run.
    const std::string day = MarchDay(stay.day);
    ok({"attendance", "add", stay.child, day, "--in", stay.in, "--out", stay.out});
  }
  // Takes the words by value because it puts "bill-run" and "--json" in front of them. The command
  // name comes first so that ok() can name it in a failure.
  json runJson(std::vector<std::string_view> words) const {
    words.insert(words.begin(), {"bill-run", "--json"});
    return json::parse(ok(words));
  }
};

TEST_F(BillRunTest, TheRunListsEveryChildsChargesAndTheVisitsLeftOut) {
  const json listed = runJson({"--from", "03/25/2024", "--through", "03/29/2024"});
  // The size is asserted before any line is read, because indexing a const json array past its end
  // is undefined behaviour.
  ASSERT_EQ(listed["lines"].size(), 6u) << listed.dump();
  // The same six lines are posted in the next test as 185.82 + 45.00 + 110.00 = 340.82.
  EXPECT_EQ(listed["total"], "340.82");
  // The whole object is compared, so an extra key would fail. A first run's line has no "state"; a
  // line billed again carries one.
  EXPECT_EQ(listed["lines"][0], json({{"account", "SMITH"},
                                      {"child", "SMITH Amy"},
                                      {"kind", "tuition"},
                                      {"text", "Tuition Mar 25-31"},
                                      {"amount", "120.00"}}));
  EXPECT_EQ(listed["lines"][1]["amount"], "73.13");
  // A visit with no end and a flagged one are reported in separate lists, here the 27th and the
  // 28th.
  EXPECT_EQ(listed["open"], json::parse(R"([{"child": "SMITH Amy", "date": "03/27/2024"}])"));
  EXPECT_EQ(listed["flagged"], json::parse(R"([{"child": "SMITH Amy", "date": "03/28/2024"}])"));
  const std::string table = ok({"bill-run", "--from", "03/25/2024", "--through", "03/29/2024"});
  // The column padding is part of the match, so a change of column width fails here.
  EXPECT_NE(table.find("SMITH             SMITH Ben                  tuition   Tuition Mar 25-29"),
            std::string::npos)
      << table;
  EXPECT_NE(table.find("Open visit, not billed: SMITH Amy 03/27/2024\n"), std::string::npos);
  // Listing stores nothing.
  EXPECT_EQ(json::parse(ok({"ledger", "--json"})).size(), 4u);
}

TEST_F(BillRunTest, TheRunOfMarch29IsPostedOnceToTheFamiliesAndTheCounty) {
  // One list serves both runs, so the second repeats the first word for word.
  const std::vector<std::string_view> period{"bill-run",  "--from",     "03/25/2024",
                                             "--through", "03/29/2024", "--post"};
  const std::string posted = ok(period);
  EXPECT_NE(posted.find("Posted 6 entries: SMITH 185.82, JONES 45.00, COUNTY 110.00.\n"),
            std::string::npos)
      << posted;
  const json balances = json::parse(ok({"balances", "--json"}));
  std::map<std::string, std::string> balance, deposit;
  for (const json& account : balances) {
    balance[account["account"]] = account["balance"];
    deposit[account["account"]] = account["deposit"];
  }
  // JONES's own 40.00 and its 5.00 fee: its deposit of 150.00 stays apart.
  EXPECT_EQ(balance, (std::map<std::string, std::string>{
                         {"COUNTY", "110.00"}, {"JONES", "45.00"}, {"SMITH", "185.82"}}));
  // Money held for a family is a credit and therefore negative.
  EXPECT_EQ(deposit["JONES"], "-150.00");

  // Going through ok() also shows that repeating a posted run exits with 0 and is no error.
  const std::string again = ok(period);
  EXPECT_NE(again.find("The run 03/25/2024 through 03/29/2024 was posted already; nothing was "
                       "added.\n"),
            std::string::npos)
      << again;
  EXPECT_EQ(json::parse(ok({"ledger", "--json"})).size(), 4u + 6u);
}

TEST_F(BillRunTest, AVisitAddedAfterItsWeekWasPostedReBillsTheWeek) {
  // The order matters: the week is posted first and the visit added afterwards, so the next run
  // finds a charge that no longer fits.
  ok({"bill-run", "--from", "03/11/2024", "--through", "03/15/2024", "--post"});
  add(march::kBensFriday);
  const json rerun = runJson({"--from", "03/11/2024", "--through", "03/15/2024"});
  // The two are Ben's tuition of 65.00 and his discount of -6.50. Amy's 120.00 is unchanged and is
  // not reversed.
  EXPECT_EQ(rerun["reversed"].size(), 2u);
  EXPECT_EQ(rerun["lines"][1], json({{"account", "SMITH"},
                                     {"child", "SMITH Ben"},
                                     {"kind", "tuition"},
                                     {"text", "Tuition Mar 11-15"},
                                     {"amount", "71.50"},
                                     {"state", "changed"}}));
  // The discount follows the new tuition: a tenth of 71.50 is 7.15, as 6.50 was a tenth of 65.00.
  EXPECT_EQ(rerun["lines"][2]["amount"], "-7.15");
  const json posted = runJson({"--from", "03/11/2024", "--through", "03/15/2024", "--post"});
  // Two reversals and two new charges make four. The rerun above only listed them, or there would
  // be nothing left to post here.
  EXPECT_EQ(posted["posted"]["entries"], 4);
  EXPECT_EQ(posted["posted"]["postedAlready"], false);
  EXPECT_EQ(runJson({"--from", "03/11/2024", "--through", "03/15/2024", "--post"})["posted"],
            json::parse(R"({"entries": 0, "postedAlready": true, "accounts": []})"));
  // Nothing is rewritten in the ledger: corrections are added after the old entries. The amounts
  // sum to 184.35, which is 120.00 + 71.50 - 7.15.
  std::vector<std::string> amounts;
  for (const json& e : json::parse(ok({"ledger", "SMITH", "--json"})))
    amounts.push_back(e["amount"]);
  // The two openings; Amy 120.00, Ben 65.00 and -6.50; their reversals and Ben's 71.50 and
  // -7.15.
  EXPECT_EQ(amounts, (std::vector<std::string>{"0.00", "0.00", "120.00", "65.00", "-6.50", "-65.00",
                                               "6.50", "71.50", "-7.15"}));
}

TEST_F(BillRunTest, APostedRunWritesEachAccountsInvoice) {
  const Outcome r = run({"bill-run", "--from", "03/25/2024", "--through", "03/29/2024", "--post",
                         "-o", (dir() / "invoices.txt").string()});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("Posted 6 entries"), std::string::npos);
  const std::string invoices = readFile("invoices.txt");
  for (const char* part :
       {"INVOICE SMITH", "INVOICE JONES", "INVOICE COUNTY", "LITTLE STARS DAY CARE", "BALANCE DUE"})
    EXPECT_NE(invoices.find(part), std::string::npos) << part << "\n" << invoices;
}

TEST_F(BillRunTest, WrongPeriodsAndInvoicesWithoutPostingAreUsageErrors) {
  struct Case {
    std::vector<std::string_view> words;
    const char* problem;
  };
  // Each case has one fault only, so the message can be tied to it. The third period runs well
  // over a year, 395 days with both ends counted.
  const Case cases[] = {
      {{"--from", "03/25/2024"}, "--through"},
      {{"--from", "03/29/2024", "--through", "03/25/2024"}, "--through is before --from"},
      {{"--from", "03/01/2023", "--through", "03/29/2024"}, "at most 371 days"},
      {{"--from", "03/25/2024", "--through", "03/29/2024", "-o", "x.prn"}, "add --post"},
      {{"--from", "03/25/2024", "--through", "03/29/2024", "SMITH"}, "takes no words"},
  };
  for (const Case& c : cases) {
    std::vector<std::string_view> words = c.words;
    words.insert(words.begin(), "bill-run");
    const Outcome r = run(words);
    // Usage errors exit with 2, apart from the 1 of a command that was understood but refused.
    EXPECT_EQ(r.code, 2) << c.problem;
    EXPECT_NE(r.err.find(c.problem), std::string::npos) << r.err;
  }
}

TEST_F(BillRunTest, APostedRunWritesTheInvoicesAsAPdfAndARunPostedAlreadyWritesNone) {
  // The word list keeps a view of this path, so the string has to outlive both runs.
  const std::string pdf = (dir() / "invoices.pdf").string();
  const std::vector<std::string_view> words{"bill-run",   "--from", "03/25/2024", "--through",
                                            "03/29/2024", "--post", "--pdf",      pdf};
  ASSERT_EQ(run(words).code, 0);
  EXPECT_EQ(readFile("invoices.pdf").substr(0, 5), "%PDF-");
  // With the first file removed, one found after the second run could only have been written by
  // that run.
  std::filesystem::remove(pdf);
  const Outcome again = run(words);
  EXPECT_NE(again.out.find("was posted already"), std::string::npos) << again.out;
  EXPECT_NE(again.err.find("no invoice: nothing was posted"), std::string::npos) << again.err;
  EXPECT_FALSE(std::filesystem::exists(pdf));
}

}  // namespace
}  // namespace xfer_test
