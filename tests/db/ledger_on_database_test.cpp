// The accounts' commands on a database give what they give on a folder of the same records.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "tests/db/database_folder.h"

namespace {

using db_test::Outcome;

// Runs the same commands on a folder and on a database holding the same records. The base fixture
// supplies both stores and the calls that fill, copy and run them; on adds the choice between the
// two.
class LedgerOnDatabaseTest : public db_test::DatabaseFolderTest {
 protected:
  // Runs the command on the folder's files, or on the database with `onDatabase`.
  Outcome on(bool onDatabase, std::vector<std::string_view> words) const {
    if (onDatabase) {
      // The options go at the end, so words[0] is still the command's name for the failure message
      // below.
      words.push_back("--database");
      words.push_back(database_->conninfo());
    }
    const Outcome r = run(words);
    EXPECT_EQ(r.code, 0) << words[0] << ": " << r.err;
    return r;
  }
};

TEST_F(LedgerOnDatabaseTest, AMonthOnTheDatabaseGivesTheFiguresOfTheFolder) {
  records::ChildRecord amy = xfer_test::Child("AMY SMITH"), ben = xfer_test::Child("BEN SMITH");
  amy.setBalanceOwed(50);
  // 73.125 is exact in binary and lies halfway between two cents; the accounts take it as 73.13,
  // which the sums below depend on.
  ben.setBalanceOwed(73.125L);
  writeFolder({amy, ben, xfer_test::Child("CARA JONES")});
  ASSERT_EQ(db({"init"}).code, 0);
  // The copy is made before there are accounts, so both stores start from the same three children
  // and build their accounts separately.
  ASSERT_EQ(db({"copy-in"}).code, 0);
  std::string shown[2];
  for (const bool database : {false, true}) {
    on(database, {"accounts", "start", "03/01/1996"});
    on(database, {"family", "add", "SMITH", "--child", "AMY SMITH", "--child", "BEN SMITH"});
    on(database, {"charge", "SMITH", "120", "--date", "03/08/1996", "--child", "AMY SMITH",
                  "--text", "Tuition Mar 4-8"});
    on(database, {"pay", "SMITH", "950", "--date", "03/11/1996", "--method", "cheque"});
    // Entry 5 is the 950.00 payment: three entries come before the charge, which is entry 4. The
    // reversal becomes entry 6 and the corrected payment entry 7.
    on(database, {"reverse", "5", "--reason", "typed 950 for 95", "--date", "03/11/1996"});
    const Outcome paid = on(database, {"pay", "SMITH", "95", "--date", "03/11/1996", "--method",
                                       "cheque", "--ref", "1234"});
    // The receipt is R2 because the reversed payment keeps R1: a reversal frees no receipt number.
    EXPECT_EQ(paid.out, "Receipt R2: 95.00 from SMITH on 03/11/1996 (cheque)\n");
    for (const auto& words :
         std::vector<std::vector<std::string_view>>{{"balances", "--json"},
                                                    {"ageing", "--as-of", "04/07/1996", "--json"},
                                                    {"ledger", "--json"},
                                                    {"family", "list"},
                                                    {"statement", "1996"},
                                                    {"statement", "--account", "SMITH", "--from",
                                                     "03/01/1996", "--through", "03/31/1996"}})
      shown[database] += on(database, words).out;
    // Each child's Balance Owed is its part: the 95.00 paid AMY's 50.00 and 45.00 of BEN's
    // 73.13; AMY's charge is left.
    const auto children = nlohmann::json::parse(on(database, {"export", "children", "--json"}).out);
    // Whole cents compare exactly. lround is needed because a double such as 28.13 times 100 may
    // fall just beside a whole number, and a plain cast would drop the fraction.
    std::vector<long> owedCents;
    for (const auto& child : children)
      owedCents.push_back(std::lround(child["balanceOwed"].get<double>() * 100));
    EXPECT_EQ(owedCents, (std::vector<long>{12000, 2813, 0})) << "database " << database;
    EXPECT_EQ(on(database, {"check"}).code, 0);
  }
  EXPECT_EQ(shown[1], shown[0]);
  // Equal texts could both be empty or wrong in the same way, so known figures are looked for too:
  // 50.00 + 73.13 + 120.00 - 950.00 + 950.00 - 95.00 = 148.13.
  EXPECT_NE(shown[0].find(R"("balance": "148.13")"), std::string::npos) << shown[0];
  EXPECT_NE(shown[0].find("Family:          SMITH"), std::string::npos) << shown[0];
  EXPECT_EQ(database_->query("SELECT count(*) FROM ledger_entry"), "7");
  EXPECT_EQ(database_->query("SELECT sum(amount) FROM ledger_entry_money"), "148.13");
}

// Both copies move the accounts with the other records, count them, and give back the
// folder's accounts files byte for byte.
TEST_F(LedgerOnDatabaseTest, CopyInAndOutTakeTheAccountsAlongAndCountThem) {
  writeFolder({xfer_test::Child("AMY SMITH"), xfer_test::Child("BEN SMITH")});
  // Here the accounts are made on the folder before the copy, so the database gets them only
  // through copy-in.
  on(false, {"accounts", "start", "03/01/1996"});
  on(false, {"family", "add", "SMITH", "--child", "AMY SMITH", "--child", "BEN SMITH"});
  on(false, {"pay", "SMITH", "95", "--date", "03/11/1996", "--method", "cheque"});
  ASSERT_EQ(db({"init"}).code, 0);
  const Outcome in = db({"copy-in"});
  ASSERT_EQ(in.code, 0) << in.err;
  EXPECT_NE(in.out.find(", 1 family, 3 ledger entries and "), std::string::npos) << in.out;
  EXPECT_EQ(database_->query("SELECT string_agg(child_name, ',' ORDER BY child_order) "
                             "FROM family_child"),
            "AMY SMITH,BEN SMITH");
  // Payments are stored as negative amounts, and the two children bring no balance of their own.
  EXPECT_EQ(database_->query("SELECT sum(amount) FROM ledger_entry_money"), "-95.00");
  const Outcome out = db({"copy-out", "copy"});
  ASSERT_EQ(out.code, 0) << out.err;
  EXPECT_NE(out.out.find(", 1 family, 3 ledger entries and "), std::string::npos) << out.out;
  for (const char* file : {"BRELOFAM.400", "BRELOLED.400"})
    EXPECT_EQ(readFile(std::string("copy/") + file), readFile(file)) << file;
}

// check on a database names an accounts row whose columns were changed by hand, as it does
// the other tables' rows; the accounts as copied in are no problem.
TEST_F(LedgerOnDatabaseTest, CheckNamesAnAccountsRowEditedByHand) {
  writeFolder({xfer_test::Child("AMY SMITH"), xfer_test::Child("BEN SMITH")});
  on(false, {"accounts", "start", "03/01/1996"});
  on(false, {"family", "add", "SMITH", "--child", "AMY SMITH", "--child", "BEN SMITH"});
  on(false, {"pay", "SMITH", "95", "--date", "03/11/1996", "--method", "cheque"});
  ASSERT_EQ(db({"init"}).code, 0);
  struct Case {
    const char* edit;
    const char* line;  // the problem line's end, after "database table "; none when no problem
  };
  // Setting a column to its own value must bring no problem line. The last case disables the
  // append-only trigger, which would refuse its UPDATE; the trigger stays disabled, so a case
  // placed after it would run without it.
  const Case cases[] = {
      {"UPDATE family SET family_name = family_name", nullptr},
      {"UPDATE family SET family_name = 'JONES'",
       "family, family_order 1 (SMITH): family_name changed by hand"},
      {"UPDATE family_child SET child_name = 'CARA JONES' WHERE child_order = 2",
       "family_child, family_order 1 child_order 2 (SMITH): child_name changed by hand"},
      {"ALTER TABLE ledger_entry DISABLE TRIGGER ledger_entry_append_only; "
       "UPDATE ledger_entry SET amount_cents = -950, method = 'cash' WHERE kind = 'payment'",
       "ledger_entry, entry 3 (SMITH): amount_cents, method changed by hand"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edit);
    // Clears what the previous edit left, so that copy-in brings the folder's unedited records
    // again.
    database_->query(
        "TRUNCATE child, payment, payment_history, provider, invoice_notes, attendance, family, "
        "family_child, ledger_entry");
    ASSERT_EQ(db({"copy-in"}).code, 0);
    database_->query(c.edit);
    // run is called directly, since on expects exit code 0 and check gives 1 when it finds a
    // problem.
    const Outcome checked = run({"check", "--database", database_->conninfo()});
    if (!c.line) {
      EXPECT_EQ(checked.out.find("database table "), std::string::npos) << checked.out;
      continue;
    }
    EXPECT_EQ(checked.code, 1) << checked.out << checked.err;
    const std::size_t at = checked.out.find(std::string("database table ") + c.line);
    EXPECT_NE(at, std::string::npos) << checked.out;
    // A second problem line fails the case. If nothing matched above, at is npos and at + 1 wraps
    // to 0, so the whole text is searched.
    EXPECT_EQ(checked.out.find("database table ", at + 1), std::string::npos) << checked.out;
  }
}

}  // namespace
