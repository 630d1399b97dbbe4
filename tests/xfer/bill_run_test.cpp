// The billing run from the shell: the March of two families typed in through xfer4's own
// commands, listed, posted once, and a week billed again after a visit is added.
#include <map>
#include <nlohmann/json.hpp>

#include "records/attendance_record.h"
#include "records/real48.h"
#include "store/folder_store.h"
#include "tests/support/march_run.h"
#include "tests/xfer/xfer_fixture.h"

namespace xfer_test {
namespace {

using nlohmann::json;

records::ChildRecord Rated(std::string_view name, long double rate, const char* per) {
  records::ChildRecord child = Child(name);
  child.setRateAmount(records::RoundToReal48(rate));
  child.setCut(records::child::ratePer, per);
  return child;
}

std::string Day(int day) {
  return "03/" + std::string(day < 10 ? "0" : "") + std::to_string(day) + "/2024";
}

class BillRunTest : public XferTest {
 protected:
  void SetUp() override {
    clock.set({2024, 3, 29, 19, 0, 0});
    writeFolder({Rated("SMITH Amy", 120, "WEEKLY"), Rated("SMITH Ben", 3.25L, "HOURLY"),
                 Rated("JONES Cara", 150, "WEEKLY")});
    ok({"accounts", "start", "03/01/2024"});
    ok({"family", "add", "SMITH", "--child", "SMITH Amy", "--child", "SMITH Ben"});
    ok({"family", "add", "JONES", "--child", "JONES Cara"});
    writeVisits();
    keep({{}, {}, march::Setup()});
    // JONES's deposit, held apart from its balance.
    ledger::Entry deposit;
    deposit.date = march::Mar(1);
    deposit.kind = ledger::EntryKind::Deposit;
    deposit.account = "JONES";
    deposit.text = "Deposit";
    deposit.amount = ledger::Money::Cents(-15000);
    deposit.method = ledger::Method::Cheque;
    keep({{deposit}, {}, {}});
  }
  // A change of the accounts through the store seam.
  void keep(const records::LedgerChange& change) const {
    store::FolderStore folder(dir());
    const auto made = folder.ledger().change(
        [&](const ledger::Ledger&) { return platform::Outcome<records::LedgerChange>(change); });
    ASSERT_TRUE(made) << made.message();
  }
  // The visits as the door leaves them: the flagged one closed late at the door.
  void writeVisits() {
    std::string bytes;
    std::uint32_t id = 0;
    for (const march::Stay& stay : march::Stays()) {
      records::Visit v;
      v.childName = stay.child;
      v.in = {march::Mar(stay.day), march::Minute(stay.in)};
      if (*stay.out != '\0') v.out = records::Moment{march::Mar(stay.day), march::Minute(stay.out)};
      v.closedAtDoor = stay.state == ledger::VisitState::Flagged;
      v.voided = stay.state == ledger::VisitState::Voided;
      const records::AttendanceBytes record = records::AttendanceRecordOf(v, id++);
      bytes.append(record.begin(), record.end());
    }
    writeFile("BRELOATT.400", bytes);
  }
  std::string ok(std::vector<std::string_view> args) const {
    const Outcome r = run(args);
    EXPECT_EQ(r.code, 0) << args[0] << ": " << r.err;
    return r.out;
  }
  // A visit typed in from the paper sheet.
  void add(const march::Stay& stay) const {
    const std::string day = Day(stay.day);
    ok({"attendance", "add", stay.child, day, "--in", stay.in, "--out", stay.out});
  }
  json runJson(std::vector<std::string_view> words) const {
    words.insert(words.begin(), {"bill-run", "--json"});
    return json::parse(ok(words));
  }
};

TEST_F(BillRunTest, TheRunListsEveryChildsChargesAndTheVisitsLeftOut) {
  const json listed = runJson({"--from", "03/25/2024", "--through", "03/29/2024"});
  ASSERT_EQ(listed["lines"].size(), 6u) << listed.dump();
  EXPECT_EQ(listed["total"], "340.82");
  EXPECT_EQ(listed["lines"][0], json({{"account", "SMITH"},
                                      {"child", "SMITH Amy"},
                                      {"kind", "tuition"},
                                      {"text", "Tuition Mar 25-31"},
                                      {"amount", "120.00"}}));
  EXPECT_EQ(listed["lines"][1]["amount"], "73.13");
  EXPECT_EQ(listed["open"], json::parse(R"([{"child": "SMITH Amy", "date": "03/27/2024"}])"));
  EXPECT_EQ(listed["flagged"], json::parse(R"([{"child": "SMITH Amy", "date": "03/28/2024"}])"));
  const std::string table = ok({"bill-run", "--from", "03/25/2024", "--through", "03/29/2024"});
  EXPECT_NE(table.find("SMITH             SMITH Ben                  tuition   Tuition Mar 25-29"),
            std::string::npos)
      << table;
  EXPECT_NE(table.find("Open visit, not billed: SMITH Amy 03/27/2024\n"), std::string::npos);
  // Listing stores nothing.
  EXPECT_EQ(json::parse(ok({"ledger", "--json"})).size(), 4u);
}

TEST_F(BillRunTest, TheRunOfMarch29IsPostedOnceToTheFamiliesAndTheCounty) {
  const std::vector<std::string_view> period{"bill-run",  "--from",     "03/25/2024",
                                             "--through", "03/29/2024", "--post"};
  const std::string posted = ok(period);
  EXPECT_NE(posted.find("Posted 6 entries: SMITH 185.82, JONES 45.00, COUNTY 110.00.\n"),
            std::string::npos)
      << posted;
  const json balances = json::parse(ok({"balances", "--json"}));
  std::map<std::string, std::string> balance;
  for (const json& account : balances) balance[account["account"]] = account["balance"];
  // JONES's own 40.00 and its 5.00 fee: its deposit of 150.00 stays apart.
  EXPECT_EQ(balance, (std::map<std::string, std::string>{
                         {"COUNTY", "110.00"}, {"JONES", "45.00"}, {"SMITH", "185.82"}}));

  const std::string again = ok(period);
  EXPECT_NE(again.find("The run 03/25/2024 through 03/29/2024 was posted already; nothing was "
                       "added.\n"),
            std::string::npos)
      << again;
  EXPECT_EQ(json::parse(ok({"ledger", "--json"})).size(), 4u + 6u);
}

TEST_F(BillRunTest, AVisitAddedAfterItsWeekWasPostedReBillsTheWeek) {
  ok({"bill-run", "--from", "03/11/2024", "--through", "03/15/2024", "--post"});
  add(march::kBensFriday);
  const json rerun = runJson({"--from", "03/11/2024", "--through", "03/15/2024"});
  EXPECT_EQ(rerun["reversed"].size(), 2u);
  EXPECT_EQ(rerun["lines"][1], json({{"account", "SMITH"},
                                     {"child", "SMITH Ben"},
                                     {"kind", "tuition"},
                                     {"text", "Tuition Mar 11-15"},
                                     {"amount", "71.50"},
                                     {"state", "changed"}}));
  EXPECT_EQ(rerun["lines"][2]["amount"], "-7.15");
  const json posted = runJson({"--from", "03/11/2024", "--through", "03/15/2024", "--post"});
  EXPECT_EQ(posted["posted"]["entries"], 4);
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
    EXPECT_EQ(r.code, 2) << c.problem;
    EXPECT_NE(r.err.find(c.problem), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace xfer_test
