// The billing setup and the deposits from the shell give on a database what they give on a
// folder of the same records: the JONES account, whose deposit of 150.00 is held apart so
// that its own 5.00 late fee stays owed.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "records/ledger_record.h"
#include "tests/db/database_folder.h"

namespace {

using db_test::Outcome;

class BillingOnDatabaseTest : public db_test::DatabaseFolderTest {
 protected:
  // Runs one xfer4 command on either store and expects the given exit code. The words are taken by
  // value because the database's options are added to them.
  Outcome on(bool onDatabase, std::vector<std::string_view> words, int code = 0) const {
    if (onDatabase) {
      words.push_back("--database");
      words.push_back(database_->conninfo());
    }
    const Outcome r = run(words);
    EXPECT_EQ(r.code, code) << words[0] << ": " << r.err;
    return r;
  }
};

TEST_F(BillingOnDatabaseTest, TheJonesDepositIsHeldApartOnBothStores) {
  writeFolder({xfer_test::Child("CARA JONES")});
  ASSERT_EQ(db({"init"}).code, 0);
  // The database is filled before the folder gets its accounts, so that both start from the same
  // single child and the loop gives each the same commands.
  ASSERT_EQ(db({"copy-in"}).code, 0);
  std::string shown[2];
  for (const bool database : {false, true}) {
    SCOPED_TRACE(database ? "database" : "folder");
    on(database, {"accounts", "start", "03/01/1996"});
    on(database, {"family", "add", "JONES", "--child", "Cara Jones"});
    on(database, {"payer", "add", "COUNTY"});
    on(database, {"subsidy", "add", "Cara Jones", "--payer", "COUNTY", "--amount", "110", "--per",
                  "week", "--from", "03/01/1996"});
    on(database, {"settings", "--block-fee", "5", "--sibling-discount", "10"});
    const Outcome deposit = on(database, {"pay", "JONES", "150", "--deposit", "--date",
                                          "03/04/1996", "--method", "cheque", "--ref", "77"});
    EXPECT_EQ(
        deposit.out,
        "Receipt R1: 150.00 deposit from JONES on 03/04/1996 (cheque); deposit held 150.00\n");
    on(database, {"charge", "JONES", "5", "--date", "03/29/1996", "--child", "Cara Jones", "--text",
                  "Late pick-up Mar 29"});
    const auto balances = nlohmann::json::parse(on(database, {"balances", "--json"}).out);
    // The balance is the 5.00 fee alone. With the deposit counted in, it would be -145.00.
    EXPECT_EQ(balances, nlohmann::json::parse(R"([
        {"account": "COUNTY", "balance": "0.00", "deposit": "0.00"},
        {"account": "JONES", "balance": "5.00", "deposit": "-150.00"}])"));
    // One cent more than is held must be refused with exit code 1, leaving the deposit whole for
    // the next command.
    const Outcome beyond =
        on(database, {"apply-deposit", "JONES", "150.01", "--date", "03/30/1996"}, 1);
    EXPECT_EQ(beyond.err,
              "xfer4: apply-deposit: JONES holds a deposit of 150.00 only. Nothing was changed.\n");
    // Applying 5.00 moves both figures: 150.00 - 5.00 leaves 145.00 held, and the 5.00 owed
    // becomes 0.00.
    EXPECT_EQ(on(database, {"apply-deposit", "JONES", "5", "--date", "03/30/1996"}).out,
              "Entry 4: 5.00 of the deposit applied to JONES on 03/30/1996; deposit held 145.00, "
              "balance 0.00\n");
    on(database, {"refund-deposit", "JONES", "100", "--date", "03/31/1996", "--method", "cheque"});
    // The outputs are joined in the same order for each store, with false (folder) and true
    // (database) as the index into shown, and compared as one text after the loop.
    for (const auto& words :
         std::vector<std::vector<std::string_view>>{{"balances"},
                                                    {"ledger", "JONES"},
                                                    {"ledger", "--json"},
                                                    {"settings"},
                                                    {"ageing", "--as-of", "03/31/1996", "--json"},
                                                    {"statement", "--account", "JONES", "--from",
                                                     "03/01/1996", "--through", "03/31/1996"}})
      shown[database] += on(database, words).out;
    EXPECT_EQ(on(database, {"check"}).code, 0);
  }
  EXPECT_EQ(shown[1], shown[0]);
  // 145.00 held less the 100.00 refunded.
  EXPECT_NE(shown[0].find("JONES                              0.00  deposit held 45.00\n"),
            std::string::npos)
      << shown[0];
  EXPECT_NE(shown[0].find("Deposit held apart at the end"), std::string::npos) << shown[0];
  EXPECT_NE(shown[0].find(R"("kind": "deposit-refunded")"), std::string::npos) << shown[0];
  // An applied deposit is stored with the sign it has in the balance, -500 against the 500 owed.
  // The amount held is therefore not the plain sum of these rows: 15000 - 500 - 10000 gives the
  // 4500 held, while the rows add up to -5500.
  EXPECT_EQ(database_->query("SELECT string_agg(kind || ' ' || amount_cents, ', ' ORDER BY entry) "
                             "FROM ledger_entry WHERE kind LIKE 'deposit%'"),
            "deposit -15000, deposit-applied -500, deposit-refunded 10000");
  EXPECT_EQ(database_->query("SELECT payer_name FROM payer"), "COUNTY");
  // The database's setup, copied out, is the folder's byte for byte.
  const Outcome out = db({"copy-out", "copy"});
  // Stops here if the copy failed, since there would be no copied file to compare.
  ASSERT_EQ(out.code, 0) << out.err;
  EXPECT_EQ(readFile("copy/BRELOBIL.400"), readFile("BRELOBIL.400"));
}

// check names a payer whose name is a family's and a subsidy of no payer, written by hand in
// the folder, and on a database a setup row changed by hand.
TEST_F(BillingOnDatabaseTest, CheckNamesASetupThatBreaksItsRules) {
  writeFolder({xfer_test::Child("CARA JONES")});
  on(false, {"accounts", "start", "03/01/1996"});
  // The family takes the name COUNTY first, so that the payer of that name in the setup below
  // clashes with it.
  on(false, {"family", "add", "COUNTY", "--child", "Cara Jones"});
  ledger::BillingSetup setup;
  setup.payers = {{"COUNTY"}};
  // STATE is not among the setup's payers, which breaks the second rule.
  setup.subsidies = {{"CARA JONES",
                      "STATE",
                      ledger::SubsidyPer::Week,
                      ledger::Money::Cents(100),
                      0,
                      {1996, 3, 1},
                      std::nullopt}};
  std::string bytes;
  for (const records::BillingBytes& record : records::BillingRecordsOf(setup))
    bytes.append(record.begin(), record.end());
  writeFile("BRELOBIL.400", bytes);
  // One check must report both problems, so the first one found may not end it.
  const Outcome folder = on(false, {"check"}, 1);
  for (const char* line :
       {"BRELOBIL.400: payer COUNTY: the name is a family's or a child's account",
        "BRELOBIL.400: the subsidy of CARA JONES names no payer (STATE)"})
    EXPECT_NE(folder.out.find(line), std::string::npos) << folder.out;
  // Keeps the first two records, the settings and the payer, and drops the subsidy that comes
  // last.
  writeFile("BRELOBIL.400", bytes.substr(0, records::kBillingRecordSize * 2));
  ASSERT_EQ(db({"init"}).code, 0);
  ASSERT_EQ(db({"copy-in"}).code, 0);
  // Changes the column alone. The payer's record still says COUNTY, and check finds the change by
  // comparing the two.
  database_->query("UPDATE payer SET payer_name = 'STATE'");
  const Outcome checked = on(true, {"check"}, 1);
  EXPECT_NE(checked.out.find("database table payer, payer_order 1: payer_name changed by hand"),
            std::string::npos)
      << checked.out;
}

}  // namespace
