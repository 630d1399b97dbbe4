// The family accounts from the shell: a month of two families worked through xfer4, the
// figures checked against a hand computation.
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/instance_lock.h"
#include "records/data_files.h"
#include "store/folder_store.h"
#include "tests/xfer/xfer_fixture.h"

namespace xfer_test {
namespace {

using nlohmann::json;

records::ChildRecord Owing(std::string_view name, long double balance) {
  records::ChildRecord child = Child(name);
  child.setBalanceOwed(balance);
  return child;
}

class AccountsTest : public XferTest {
 protected:
  void SetUp() override {
    writeFolder({Owing("AMY SMITH", 50.0L), Owing("BEN SMITH", 73.125L), Owing("CARA JONES", 0)});
  }
  // Runs a command that must succeed; its standard output.
  std::string ok(std::initializer_list<std::string_view> args) const {
    const Outcome r = run(args);
    EXPECT_EQ(r.code, 0) << r.err;
    return r.out;
  }
  json okJson(std::initializer_list<std::string_view> args) const { return json::parse(ok(args)); }
  // The month: SMITH's two children owing 50.00 and 73.13 at the start, a charge, a payment
  // typed as 950 for 95 and reversed, the right payment, and CARA paying ahead.
  void month() const {
    ok({"accounts", "start", "03/01/1996"});
    ok({"family", "add", "SMITH", "--child", "Amy Smith", "--child", "ben smith"});
    ok({"charge", "SMITH", "120.00", "--date", "03/08/1996", "--child", "Amy Smith", "--text",
        "Tuition Mar 4-8"});
    ok({"pay", "SMITH", "950", "--date", "03/11/1996", "--method", "cheque", "--ref", "1234"});
    ok({"reverse", "5", "--reason", "typed 950 for 95", "--date", "03/11/1996"});
    ok({"pay", "SMITH", "95", "--date", "03/11/1996", "--method", "cheque", "--ref", "1234"});
    ok({"pay", "Cara Jones", "10", "--date", "03/12/1996", "--method", "cash"});
  }
};

TEST_F(AccountsTest, StartingOpensEachBalanceOwedRoundedOnceAndOnlyOnce) {
  const Outcome early = run({"pay", "SMITH", "5", "--date", "03/01/1996", "--method", "cash"});
  EXPECT_EQ(early.code, 1);
  EXPECT_EQ(early.err,
            "xfer4: pay: the accounts are not started yet; start them with \"xfer4 accounts start "
            "MM/DD/YYYY\". Nothing was changed.\n");
  EXPECT_EQ(ok({"accounts", "start", "03/01/1996"}),
            "Accounts started on 03/01/1996: 3 opening balances, 123.13 in all.\n");
  const Outcome again = run({"accounts", "start", "04/01/1996"});
  EXPECT_EQ(again.code, 1);
  EXPECT_EQ(again.err,
            "xfer4: accounts: the accounts were started already, on 03/01/1996. Nothing was "
            "changed.\n");
  const json entries = okJson({"ledger", "--json"});
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[1]["kind"], "opening");
  EXPECT_EQ(entries[1]["child"], "BEN SMITH");
  EXPECT_EQ(entries[1]["amount"], "73.13");  // 73.125 half up
  EXPECT_EQ(entries[1]["date"], "1996-03-01");
}

TEST_F(AccountsTest, AMonthOfTwoFamiliesAgreesWithTheHandComputation) {
  month();
  EXPECT_EQ(okJson({"balances", "--json"}),
            json::parse(R"([{"account": "CARA JONES", "balance": "-10.00", "deposit": "0.00"},
                            {"account": "SMITH", "balance": "148.13", "deposit": "0.00"}])"));
  // As of Mar 10 the payments were not made yet.
  EXPECT_EQ(okJson({"balances", "--as-of", "03/10/1996", "--json"})[1]["balance"], "243.13");

  // The 95.00 paid AMY's 50.00 and 45.00 of BEN's 73.13, both of Mar 1 (37 days on Apr 7);
  // AMY's charge of Mar 8 is 30 days old.
  EXPECT_EQ(okJson({"ageing", "--as-of", "04/07/1996", "--json"}), json::parse(R"([
      {"account": "CARA JONES", "current": "0.00", "days31to60": "0.00", "days61to90": "0.00",
       "over90": "0.00", "credit": "-10.00", "balance": "-10.00"},
      {"account": "SMITH", "current": "120.00", "days31to60": "28.13", "days61to90": "0.00",
       "over90": "0.00", "credit": "0.00", "balance": "148.13"}])"));
  EXPECT_EQ(okJson({"ageing", "--as-of", "04/08/1996", "--json"})[1]["days31to60"], "148.13");

  const json smith = okJson({"ledger", "SMITH", "--from", "03/08/1996", "--json"});
  ASSERT_EQ(smith.size(), 4u);
  EXPECT_EQ(smith[0]["balance"], "243.13");  // counted from the opening balances on
  EXPECT_EQ(smith[1]["entry"], 5);
  EXPECT_EQ(smith[1]["receipt"], "R1");
  EXPECT_EQ(smith[1]["method"], "cheque");
  EXPECT_EQ(smith[1]["ref"], "1234");
  EXPECT_EQ(smith[1]["reversedBy"], 6);
  EXPECT_EQ(smith[2]["kind"], "reversal");
  EXPECT_EQ(smith[2]["reverses"], 5);
  EXPECT_EQ(smith[2]["amount"], "950.00");
  EXPECT_EQ(smith[3]["receipt"], "R2");
  EXPECT_EQ(smith[3]["balance"], "148.13");
  EXPECT_EQ(smith[3]["reversedBy"], nullptr);

  const std::string statement =
      ok({"statement", "--account", "Smith", "--from", "03/08/1996", "--through", "03/31/1996"});
  EXPECT_NE(statement.find("STATEMENT OF ACCOUNT SMITH, 03/08/1996 TO 03/31/1996"),
            std::string::npos);
  const auto lineOf = [&](std::string_view head) {
    const std::size_t at = statement.find(head);
    return at == std::string::npos ? std::string()
                                   : statement.substr(at, statement.find('\n', at) - at);
  };
  EXPECT_TRUE(lineOf("Opening balance").ends_with(" 123.13")) << statement;
  EXPECT_TRUE(lineOf("03/11/1996  6").ends_with("950.00      243.13")) << statement;
  EXPECT_TRUE(lineOf("Closing balance").ends_with(" 148.13")) << statement;
  EXPECT_EQ(run({"check"}).code, 0) << run({"check"}).out;
}

TEST_F(AccountsTest, AReversalIsMadeOnceAndAReversalIsNotReversed) {
  month();
  struct Case {
    const char* entry;
    const char* says;
  } cases[] = {
      {"5", "entry 5 was reversed already, by entry 6"},
      {"6", "entry 6 is a reversal and cannot be reversed; enter entry 5 again instead"},
      {"99", "there is no entry 99"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    const Outcome r = run({"reverse", c.entry, "--reason", "again"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, std::string("xfer4: reverse: ") + c.says + ". Nothing was changed.\n");
  }
  EXPECT_EQ(okJson({"ledger", "--json"}).size(), 8u);
}

TEST_F(AccountsTest, APaymentSaysItsReceiptAndWritesItWhereAsked) {
  ok({"accounts", "start", "03/01/1996"});
  ok({"family", "add", "SMITH", "--child", "Amy Smith", "--child", "Ben Smith"});
  EXPECT_EQ(ok({"pay", "smith", "105", "--date", "03/22/1996", "--method", "Card", "--ref", "4711",
                "-o", "receipt.txt"}),
            "Receipt R1: 105.00 from SMITH on 03/22/1996 (card)\n");
  const std::string receipt = readFile("receipt.txt");
  for (const char* line :
       {"RECEIPT R1", "Received from:    SMITH", "Date received:    03/22/1996",
        "Amount:           105.00", "Paid by:          card 4711", "Balance after it: 18.13"})
    EXPECT_NE(receipt.find(line), std::string::npos) << line << "\n" << receipt;
  // A payment named by a child is the family's, and names the child.
  EXPECT_EQ(ok({"pay", "Ben Smith", "1", "--date", "03/22/1996", "--method", "cash"}),
            "Receipt R2: 1.00 from SMITH on 03/22/1996 (cash)\n");
  EXPECT_EQ(okJson({"ledger", "--json"}).back()["child"], "BEN SMITH");
}

TEST_F(AccountsTest, FamiliesKeepEachChildInOneAndTheirEntriesFollowThem) {
  ok({"accounts", "start", "03/01/1996"});
  ok({"family", "add", "SMITH", "--child", "Amy Smith"});
  ok({"family", "add", "smith", "--child", "Ben Smith"});
  EXPECT_EQ(ok({"family", "list"}), "SMITH: AMY SMITH, BEN SMITH\n");
  struct Case {
    std::initializer_list<std::string_view> args;
    int code;
    const char* err;
  } refusals[] = {
      {{"family", "add", "JONES", "--child", "Amy Smith"},
       1,
       "xfer4: family: AMY SMITH belongs to the family \"SMITH\" already; remove the child from "
       "it first. Nothing was changed.\n"},
      {{"family", "add", "Cara Jones", "--child", "Cara Jones"},
       1,
       "xfer4: family: a child is named \"CARA JONES\", whose own account has that name; choose "
       "another. Nothing was changed.\n"},
      {{"family", "add", "JONES", "--child", "Nobody"},
       1,
       "xfer4: family: no child is named \"Nobody\". Nothing was changed.\n"},
      {{"family", "remove", "JONES"},
       1,
       "xfer4: family: there is no family \"JONES\". Nothing was changed.\n"},
  };
  for (const Case& c : refusals) {
    const Outcome r = run(c.args);
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.err, c.err);
  }
  EXPECT_EQ(okJson({"balances", "--json"})[1],
            json::parse(R"({"account": "SMITH", "balance": "123.13", "deposit": "0.00"})"));
  ok({"pay", "SMITH", "20", "--date", "03/02/1996", "--method", "cash"});
  const Outcome own = run({"family", "remove", "SMITH"});
  EXPECT_EQ(own.code, 1);
  EXPECT_EQ(own.err,
            "xfer4: family: the family \"SMITH\" holds entries of its own (entry 4), which would "
            "belong to no account. Nothing was changed.\n");
  // BEN leaves the family and takes his opening balance along.
  ok({"family", "remove", "SMITH", "--child", "Ben Smith"});
  EXPECT_EQ(okJson({"balances", "--json"}), json::parse(R"([
      {"account": "BEN SMITH", "balance": "73.13", "deposit": "0.00"},
      {"account": "CARA JONES", "balance": "0.00", "deposit": "0.00"},
      {"account": "SMITH", "balance": "30.00", "deposit": "0.00"}])"));
  EXPECT_EQ(okJson({"family", "list", "--json"}),
            json::parse(R"([{"family": "SMITH", "children": ["AMY SMITH"]}])"));
}

// A child renamed takes its family and entries along: the accounts agree with the child
// file and the Balances Owed as before, and nothing is left under the old name.
TEST_F(AccountsTest, ARenamedChildKeepsItsFamilyAndItsPart) {
  month();
  const json balances = okJson({"balances", "--json"});
  store::FolderStore folder(dir());
  const auto children = folder.children(store::Shelf::Roster);
  ASSERT_TRUE(children) << children.message();
  records::ChildRecord amelia = children->front().record;
  amelia.setPadded(records::child::childName, "AMELIA SMITH");
  const auto renamed = folder.renameChild(children->front(), amelia);
  ASSERT_TRUE(renamed) << renamed.message();
  EXPECT_EQ(run({"check"}).code, 0) << run({"check"}).out;
  EXPECT_EQ(okJson({"family", "list", "--json"}),
            json::parse(R"([{"family": "SMITH", "children": ["AMELIA SMITH", "BEN SMITH"]}])"));
  EXPECT_EQ(okJson({"balances", "--json"}), balances);
  EXPECT_EQ(readFile(records::kLedgerFileName).find("AMY SMITH"), std::string::npos);
}

TEST_F(AccountsTest, WhatIsTypedWrongIsAUsageError) {
  ok({"accounts", "start", "03/01/1996"});
  const std::initializer_list<std::string_view> wrong[] = {
      {"pay", "SMITH", "0", "--date", "03/01/1996", "--method", "cash"},
      {"pay", "SMITH", "1.005", "--date", "03/01/1996", "--method", "cash"},
      {"pay", "SMITH", "5", "--date", "02/30/1996", "--method", "cash"},
      {"pay", "SMITH", "5", "--date", "03/01/1996", "--method", "bitcoin"},
      {"pay", "SMITH", "5", "--method", "cash"},
      {"charge", "CARA JONES", "5", "--date", "03/01/1996", "--child", "Cara Jones"},
      {"reverse", "x", "--reason", "no"},
      {"reverse", "1"},
      {"accounts", "start"},
      {"ledger", "--from", "1996-03-01"},
  };
  for (const auto& args : wrong) {
    const Outcome r = run(args);
    EXPECT_EQ(r.code, 2) << *args.begin() << ": " << r.err;
  }
  EXPECT_EQ(okJson({"ledger", "--json"}).size(), 3u);
}

TEST_F(AccountsTest, CheckNamesAReversalThatIsNotExactlyOpposite) {
  month();
  std::string entries = readFile(records::kLedgerFileName);
  entries[5 * 202 + 108] ^= 1;  // entry 6's amount, one cent off
  writeFile(records::kLedgerFileName, entries);
  const Outcome r = run({"check"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("BRELOLED.400: entry 6 is not exactly opposite to entry 5"),
            std::string::npos)
      << r.out;
}

// With brelo4's office copy holding the folder, a payment appends its entry alone and says
// that the office sets the Balance Owed; without it, the Balance Owed follows at once.
TEST_F(AccountsTest, APaymentBesideTheOfficeLeavesTheChildFileToIt) {
  ok({"accounts", "start", "03/01/1996"});
  const std::string children = readFile("BRELOINF.400");
  {
    const auto office = platform::InstanceLock::Acquire(dir(), "brelo4", "brelo4");
    ASSERT_TRUE(office);
    const Outcome r = run({"pay", "Amy Smith", "20", "--date", "03/02/1996", "--method", "cash"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err,
              "xfer4: brelo4 has the folder open; it sets the children's Balance Owed at its next "
              "change of the account.\n");
    EXPECT_EQ(readFile("BRELOINF.400"), children);
  }
  ok({"pay", "Amy Smith", "5", "--date", "03/02/1996", "--method", "cash"});
  EXPECT_NE(readFile("BRELOINF.400"), children);
  EXPECT_EQ(run({"check"}).code, 0) << run({"check"}).out;
}

// Each child's Balance Owed is checked against its part once the accounts are started; before,
// a Balance Owed is no concern of the accounts.
TEST_F(AccountsTest, CheckNamesABalanceOwedThatIsNotTheChildsPart) {
  EXPECT_EQ(run({"check"}).code, 0) << run({"check"}).out;
  month();
  EXPECT_EQ(run({"check"}).code, 0) << run({"check"}).out;
  writeChildren({Owing("AMY SMITH", 50.0L), Owing("BEN SMITH", 28.13L), Owing("CARA JONES", -10)});
  const Outcome r = run({"check"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("BRELOINF.400: AMY SMITH: Balance Owed 50.00 is not the child's part of "
                       "the accounts (120.00)"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find("BEN SMITH: Balance Owed"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("CARA JONES: Balance Owed"), std::string::npos) << r.out;
}

// Once the accounts are started the year-end statement is one per account: the payments
// entered before them from the payment slots, those since from the ledger, so that the
// invoice's payment (a slot and an entry) counts once and a reversed one not at all.
TEST_F(AccountsTest, TheYearEndStatementCountsEachPaymentOncePerFamily) {
  records::ChildRecord amy = Owing("AMY SMITH", 50.0L), cara = Owing("CARA JONES", 0);
  AddPayment(amy, {"Feb 15, 1996", "02011996", "02151996", 40, 8});
  AddPayment(amy, {"Mar 15, 1996", "03111996", "03151996", 30, 8});  // the invoice's slot
  AddPayment(cara, {"Feb 20, 1996", "02191996", "02201996", 25, 8});
  writeFolder({amy, Owing("BEN SMITH", 73.125L), cara});
  const std::string before = ok({"statement", "1996"});
  month();
  // The invoice's payment of Mar 15 as the ledger has it beside its slot.
  ok({"pay", "SMITH", "30", "--date", "03/15/1996", "--method", "cash", "--child", "Amy Smith"});
  const std::string statements = ok({"statement", "1996"});
  EXPECT_NE(before, statements);
  // The family's page first (AMY SMITH is the first child), then CARA's own.
  const std::size_t cut = statements.find("YEAR-END STATEMENT", 1);
  ASSERT_NE(cut, std::string::npos) << statements;
  const std::string smith = statements.substr(0, cut), cara_page = statements.substr(cut);
  const auto has = [](const std::string& page, const char* line) {
    EXPECT_NE(page.find(line), std::string::npos) << line << "\n" << page;
  };
  has(cara_page, "Child:           CARA JONES");
  has(cara_page, "Feb 20, 1996    02/19/1996 to 02/20/1996         25.00");
  has(cara_page, "Mar 12, 1996                                     10.00");
  has(cara_page, "Total paid in 1996                               35.00");
  has(smith, "Family:          SMITH");
  has(smith, "Children:        AMY SMITH, BEN SMITH");
  has(smith,
      "Feb 15, 1996  AMY SMITH             02/01/1996 to 02/15/1996         40.00\n"
      "Mar 11, 1996                        Receipt R2                       95.00\n"
      "Mar 15, 1996  AMY SMITH             Receipt R4                       30.00\n"
      "---");
  has(smith, "Total paid in 1996                                                  165.00");
  EXPECT_EQ(smith.find("950.00"), std::string::npos) << smith;
}

// A backup holds the accounts, and a restore of one made before they were started takes
// them away again with the rest of what came after it.
TEST_F(AccountsTest, BackupAndRestoreTakeTheAccountsAlong) {
  const std::string before = ok({"backup", "bk"});
  month();
  const std::string after = ok({"backup", "bk"});
  const std::string dated = after.substr(0, after.find('\n'));
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(dated) / records::kLedgerFileName))
      << after;
  const std::string older = before.substr(0, before.find('\n'));
  ok({"restore", older, "--no-backup"});
  EXPECT_FALSE(std::filesystem::exists(dir() / records::kLedgerFileName));
  EXPECT_FALSE(std::filesystem::exists(dir() / records::kFamilyFileName));
  ok({"restore", dated, "--no-backup"});
  EXPECT_EQ(okJson({"balances", "--json"})[1]["balance"], "148.13");
}

TEST_F(AccountsTest, ExportLedgerGivesEveryEntryAsCsv) {
  month();
  const auto rows = ParseCsv(ok({"export", "ledger"}));
  ASSERT_EQ(rows.size(), 9u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"entry", "date", "account", "kind", "child", "text",
                                               "amount", "method", "ref", "receipt", "reverses",
                                               "reversedBy", "balance", "deposit"}));
  EXPECT_EQ(rows[5], (std::vector<std::string>{"5", "1996-03-11", "SMITH", "payment", "", "Payment",
                                               "-950.00", "cheque", "1234", "R1", "", "6",
                                               "-706.87", "0.00"}));
}

}  // namespace
}  // namespace xfer_test
