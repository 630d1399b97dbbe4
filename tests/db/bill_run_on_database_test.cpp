// The billing run on a database gives the figures it gives on a folder of the same records,
// and two posts of one run at once post it once.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <thread>

#include "tests/db/database_folder.h"
#include "tests/xfer/march_folder.h"

namespace {

using db_test::Outcome;
using nlohmann::json;

// Runs the same commands on a folder and on a database filled from it, and compares what they
// print. SetUp writes the March records, copies them into the database and then gives both sides
// the same account commands, so that they start alike. The tests go through on(), which picks the
// side and expects each command to succeed. One test compares a whole month's output, the other
// posts one run from two threads.
class BillRunOnDatabaseTest : public db_test::DatabaseFolderTest {
 protected:
  void SetUp() override {
    DatabaseFolderTest::SetUp();
    // A skip in the base class leaves only its own SetUp, so this one has to stop by itself before
    // it uses the database.
    if (IsSkipped()) return;
    clock.set({2024, 3, 29, 19, 0, 0});
    writeFolder(xfer_test::MarchChildren());
    writeFile("BRELOATT.400", xfer_test::MarchAttendance());
    ASSERT_EQ(db({"init"}).code, 0);
    ASSERT_EQ(db({"copy-in"}).code, 0);
    // The accounts are made after copy-in, by the same commands on each side.
    for (const bool database : {false, true})
      for (const auto& words : xfer_test::MarchAccountCommands()) on(database, words);
  }
  Outcome on(bool onDatabase, std::vector<std::string_view> words) const {
    if (onDatabase) {
      words.push_back("--database");
      words.push_back(database_->conninfo());
    }
    const Outcome r = run(words);
    EXPECT_EQ(r.code, 0) << words[0] << ": " << r.err;
    return r;
  }
};

TEST_F(BillRunOnDatabaseTest, TheMonthGivesTheFiguresOfTheFolder) {
  std::string shown[2];
  for (const bool database : {false, true}) {
    const std::string_view week29[] = {"bill-run", "--from", "03/25/2024", "--through",
                                       "03/29/2024"};
    const std::string_view week15[] = {"bill-run", "--from", "03/11/2024", "--through",
                                       "03/15/2024"};
    const auto words = [](std::span<const std::string_view> period,
                          std::initializer_list<std::string_view> more) {
      std::vector<std::string_view> w(period.begin(), period.end());
      w.insert(w.end(), more);
      return w;
    };
    shown[database] += on(database, words(week15, {"--post"})).out;
    shown[database] += on(database, words(week29, {"--json"})).out;
    shown[database] += on(database, words(week29, {"--post"})).out;
    // The same week is posted a second time on purpose, to get the answer that nothing was added.
    shown[database] += on(database, words(week29, {"--post"})).out;
    // Two more hours in a week already posted make the next post of that week bill it again.
    on(database,
       {"attendance", "add", "SMITH Ben", "03/15/2024", "--in", "08:00", "--out", "10:00"});
    shown[database] += on(database, words(week15, {"--post", "--json"})).out;
    shown[database] += on(database, {"balances", "--json"}).out;
    shown[database] += on(database, {"ledger", "--json"}).out;
    EXPECT_EQ(on(database, {"check"}).code, 0);
  }
  EXPECT_EQ(shown[1], shown[0]);
  // The total is that of the three accounts posted next: 185.82 + 45.00 + 110.00 = 340.82.
  EXPECT_NE(shown[0].find("\"total\": \"340.82\""), std::string::npos) << shown[0];
  EXPECT_NE(shown[0].find("Posted 6 entries: SMITH 185.82, JONES 45.00, COUNTY 110.00."),
            std::string::npos);
  EXPECT_NE(shown[0].find("was posted already; nothing was added."), std::string::npos);
  // 178.50 and 185.82, then the week re-billed: -65.00 + 6.50 + 71.50 - 7.15.
  EXPECT_NE(shown[0].find(R"("account": "SMITH", "balance": "370.17")"), std::string::npos)
      << shown[0];
  // Two weeks of 110.00; billing the first week again leaves the county's share as it was.
  EXPECT_NE(shown[0].find(R"("account": "COUNTY", "balance": "220.00")"), std::string::npos);
}

TEST_F(BillRunOnDatabaseTest, TwoPostsOfOneRunAtOncePostItOnce) {
  const std::string before = database_->query("SELECT count(*) FROM ledger_entry");
  Outcome posted[2];
  // Each thread writes its own element of posted, and both are read only after the join.
  std::thread other([&] {
    posted[0] = on(true, {"bill-run", "--from", "03/25/2024", "--through", "03/29/2024", "--post"});
  });
  posted[1] = on(true, {"bill-run", "--from", "03/25/2024", "--through", "03/29/2024", "--post"});
  other.join();
  EXPECT_EQ(std::stoi(database_->query("SELECT count(*) FROM ledger_entry")),
            std::stoi(before) + 6);
  // Either thread may come first, so the two outputs are searched together: one must have posted
  // the 6 entries, the other found them there.
  const std::string both = posted[0].out + posted[1].out;
  EXPECT_NE(both.find("Posted 6 entries"), std::string::npos) << both;
  EXPECT_NE(both.find("was posted already"), std::string::npos) << both;
}

}  // namespace
