// The billing setup and the deposits from the shell, on a folder: what each command says,
// stores and refuses.
#include <nlohmann/json.hpp>

#include "records/data_files.h"
#include "records/ledger_record.h"
#include "tests/xfer/xfer_fixture.h"

namespace xfer_test {
namespace {

using nlohmann::json;

// The three children are stored in capitals while the tests type them in other cases, so the name
// matching is exercised throughout. EVE ALONE belongs to no family, which leaves her free for the
// cases that need such a child.
class BillingCommandsTest : public XferTest {
 protected:
  void SetUp() override {
    writeFolder({Child("CARA JONES"), Child("DAN JONES"), Child("EVE ALONE")});
  }
  // Checks the exit code without stopping the test and returns standard output only.
  std::string ok(std::initializer_list<std::string_view> args) const {
    const Outcome r = run(args);
    EXPECT_EQ(r.code, 0) << r.err;
    return r.out;
  }
  // JONES with Cara and Dan, the accounts started, and the county as a payer.
  void jones() const {
    ok({"accounts", "start", "03/01/1996"});
    ok({"family", "add", "JONES", "--child", "Cara Jones", "--child", "Dan Jones"});
    ok({"payer", "add", "COUNTY"});
  }
};

TEST_F(BillingCommandsTest, TheSettingsAreShownAndChangedOnlyWhereGiven) {
  const std::string defaults =
      "Closing time:           18:00\n"
      "Grace:                  0 minutes\n"
      "Block:                  15 minutes\n"
      "Fee per block:          0.00\n"
      "Sibling discount:       0.00 %\n"
      "Weekly without visits:  yes\n";
  // With no billing file in the folder the defaults are shown, and the next check makes sure that
  // showing them does not create the file.
  EXPECT_EQ(ok({"settings"}), defaults);
  EXPECT_FALSE(std::filesystem::exists(dir() / records::kBillingFileName));
  // Three settings are given and the other three must keep their defaults. The answer prints all
  // six, with 5 written as 5.00.
  EXPECT_EQ(ok({"settings", "--block-fee", "5", "--sibling-discount", "10",
                "--weekly-without-visits", "no"}),
            "Billing settings stored:\n"
            "Closing time:           18:00\n"
            "Grace:                  0 minutes\n"
            "Block:                  15 minutes\n"
            "Fee per block:          5.00\n"
            "Sibling discount:       10.00 %\n"
            "Weekly without visits:  no\n");
  // The fee of 5.00 from the command before must survive this one, which shows that a change
  // starts from the stored settings and not from the defaults.
  ok({"settings", "--closing", "17:30", "--grace", "5", "--block", "10"});
  const std::string shown = ok({"settings"});
  EXPECT_NE(shown.find("Closing time:           17:30\n"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Fee per block:          5.00\n"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Block:                  10 minutes\n"), std::string::npos) << shown;
}

TEST_F(BillingCommandsTest, WhatIsTypedWrongOrNamedWronglyIsRefused) {
  // The family and the payer must exist before the cases run, since most of the refusals are about
  // clashing with them or naming them.
  jones();
  struct Case {
    std::vector<std::string_view> args;
    int code;
    const char* err;  // the start of a refusal after "xfer4: COMMAND: ", of a usage error
                      // after "xfer4: "
  };
  // Names are compared without regard to case, and a clash message quotes the typed name first and
  // the stored one after it. In the last case nothing was paid as a deposit, so even 0.01 is more
  // than the 0.00 held.
  const Case cases[] = {
      {{"payer", "add", "jones"}, 1, "\"jones\" is the family \"JONES\"'s account"},
      {{"payer", "add", "Eve Alone"}, 1, "\"Eve Alone\" is the child \"EVE ALONE\"'s name"},
      {{"payer", "add", "county"}, 1, "the payer \"COUNTY\" is there already"},
      {{"payer", "list"}, 2, "payer takes add NAME"},
      {{"family", "add", "county", "--child", "Eve Alone"},
       1,
       "\"county\" is the payer \"COUNTY\"'s account"},
      {{"subsidy", "add", "Nobody", "--payer", "COUNTY", "--amount", "1", "--per", "week", "--from",
        "03/01/1996"},
       1,
       "no child is named \"Nobody\""},
      {{"subsidy", "add", "Cara Jones", "--payer", "STATE", "--amount", "1", "--per", "week",
        "--from", "03/01/1996"},
       1,
       "there is no payer \"STATE\""},
      {{"subsidy", "add", "Cara Jones", "--payer", "COUNTY", "--amount", "100.5", "--per",
        "percent", "--from", "03/01/1996"},
       2,
       "--amount takes a percent from 0 to 100"},
      {{"subsidy", "add", "Cara Jones", "--payer", "COUNTY", "--amount", "1", "--per", "day",
        "--from", "03/01/1996"},
       2,
       "--per is one of week, hour, percent"},
      {{"subsidy", "add", "Cara Jones", "--payer", "COUNTY", "--amount", "1", "--per", "week",
        "--from", "03/01/1996", "--through", "02/01/1996"},
       2,
       "--through is before --from"},
      {{"settings", "--closing", "24:00"}, 2, "--closing takes a time of day"},
      {{"settings", "--block", "0"}, 2, "--block takes whole minutes from 1 to 1440"},
      {{"settings", "--block-fee", "5.001"}, 2, "--block-fee takes an amount of 0 or more"},
      {{"settings", "--sibling-discount", "10.555"}, 2, "--sibling-discount takes a percent"},
      {{"settings", "--weekly-without-visits", "maybe"}, 2, "--weekly-without-visits is yes or no"},
      {{"apply-deposit", "JONES", "0.01", "--date", "03/02/1996"},
       1,
       "JONES holds a deposit of 0.00 only"},
  };
  // Read once before the loop and compared after it, so a refused command that stored anything at
  // all is caught.
  const std::string setup = readFile(records::kBillingFileName);
  for (const Case& c : cases) {
    // The trace uses the first two words, so each case needs at least two.
    SCOPED_TRACE(std::string(c.args[0]) + " " + std::string(c.args[1]));
    const Outcome r = run(c.args);
    EXPECT_EQ(r.code, c.code) << r.err;
    // A refusal with code 1 names its command, as in "xfer4: payer: ...", while a usage error with
    // code 2 goes straight on after "xfer4: ".
    const std::string start =
        "xfer4: " + (c.code == 1 ? std::string(c.args[0]) + ": " : std::string()) + c.err;
    // The text must open the error output, so a warning printed ahead of it would fail the case.
    EXPECT_TRUE(r.err.starts_with(start)) << r.err;
  }
  EXPECT_EQ(readFile(records::kBillingFileName), setup);
}

// A payer is an account of its own: it pays, and its balance is listed.
TEST_F(BillingCommandsTest, ASubsidyNamesTheChildAndThePayerAsStored) {
  jones();
  // The names are typed in small letters and answered in the stored capitals.
  EXPECT_EQ(ok({"subsidy", "add", "cara jones", "--payer", "county", "--amount", "110", "--per",
                "week", "--from", "03/01/1996"}),
            "Subsidy of CARA JONES: 110.00 a week from COUNTY, from 03/01/1996\n");
  // A percent subsidy is worded differently from a weekly one, and an end date adds the "through"
  // part.
  EXPECT_EQ(ok({"subsidy", "add", "Dan Jones", "--payer", "COUNTY", "--amount", "25.5", "--per",
                "percent", "--from", "03/01/1996", "--through", "06/30/1996"}),
            "Subsidy of DAN JONES: 25.50 % of each tuition charge from COUNTY, from 03/01/1996 "
            "through 06/30/1996\n");
  // The file is compared in whole records: those jones() stored together with the subsidies added
  // here.
  EXPECT_EQ(readFile(records::kBillingFileName).size(), 4 * records::kBillingRecordSize);
  ok({"pay", "county", "110", "--date", "03/29/1996", "--method", "transfer"});
  const json balances = json::parse(ok({"balances", "--json"}));
  // Nothing was billed to the county, so its payment of 110 leaves a credit, shown as a negative
  // balance. It is no deposit, and that stays at 0.00.
  EXPECT_EQ(balances[0], json::parse(R"({"account": "COUNTY", "balance": "-110.00",
                                         "deposit": "0.00"})"));
  // The second run happens only when the comparison fails, to supply its output for the message.
  EXPECT_EQ(run({"check"}).code, 0) << run({"check"}).out;
}

// A deposit counts on the year-end statement once it pays: applied, not when it is received.
TEST_F(BillingCommandsTest, TheYearEndStatementCountsADepositAsItIsApplied) {
  jones();
  // Of the three amounts only 10 paid and 40 applied count for 1996, which gives the 50.00 below;
  // the other 110 is still held.
  ok({"pay", "JONES", "150", "--deposit", "--date", "03/04/1996", "--method", "cheque"});
  ok({"pay", "JONES", "10", "--date", "03/05/1996", "--method", "cash"});
  ok({"apply-deposit", "JONES", "40", "--date", "12/30/1996"});
  const std::string statement = ok({"statement", "1996"});
  EXPECT_NE(statement.find("Dec 30, 1996"), std::string::npos) << statement;
  EXPECT_NE(statement.find("Total paid in 1996                                                   "
                           "50.00"),
            std::string::npos)
      << statement;
  // The received sum may not appear anywhere, neither as a line nor inside a total.
  EXPECT_EQ(statement.find("150.00"), std::string::npos) << statement;
}

}  // namespace
}  // namespace xfer_test
