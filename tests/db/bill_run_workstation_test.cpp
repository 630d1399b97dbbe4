// brelo4's Billing run on a database: the March of two families listed as on a folder,
// posted in one transaction, a second posting refused.
#include <gtest/gtest.h>

#include <memory>

#include "kit/keys.h"
#include "records/real48.h"
#include "services/colours.h"
#include "services/services.h"
#include "services/store_keeper.h"
#include "shell/commands.h"
#include "store/pg_schema.h"
#include "store/pg_store.h"
#include "tests/db/test_database.h"
#include "tests/support/app_rig.h"
#include "tests/support/golden.h"
#include "tests/support/march_run.h"

namespace {

namespace key = kit::key;

// Gives a new child record a name, a rate and the period the rate is for. The rate is rounded to
// the record's 6-byte real first, so that the field is given a value it can hold.
records::ChildRecord Rated(const std::string& name, long double rate, const char* per) {
  records::ChildRecord child = records::ChildRecord::NewChild();
  child.setPadded(records::child::childName, name);
  child.setRateAmount(records::RoundToReal48(rate));
  child.setCut(records::child::ratePer, per);
  return child;
}

class BillRunWorkstationTest : public ::testing::Test, public testing_support::AppRig {
 protected:
  // The clock stands at Friday 29 March 2024, 16:00, so the run's week is that of 25 to 29 March
  // whenever the test is run.
  BillRunWorkstationTest() : AppRig(true, {2024, 3, 29, 16, 0, 0}) {}

  void SetUp() override {
    if (!db_test::ServerConnectionString()) GTEST_SKIP() << db_test::kNoServer;
    database_ = std::make_unique<db_test::TestDatabase>(*db_test::ServerConnectionString());
    auto connection = store::PgConnection::Open(database_->conninfo());
    ASSERT_TRUE(connection) << connection.message();
    // The tables must be made before PgStore::Open, which refuses a database that has none.
    ASSERT_TRUE(store::InitSchema(*connection));
    auto opened = store::PgStore::Open(database_->conninfo());
    ASSERT_TRUE(opened) << opened.message();
    other_ = std::make_unique<store::PgStore>(std::move(*opened));
    for (const auto& child :
         {Rated("SMITH Amy", 120, "WEEKLY"), Rated("SMITH Ben", 3.25L, "HOURLY"),
          Rated("JONES Cara", 150, "WEEKLY")})
      ASSERT_TRUE(other_->addChild(store::Shelf::Roster, child));
    // A change has three parts: entries, families and the billing setup. A families or setup part
    // left empty keeps what is stored, so these families outlast the two changes below.
    change({{},
            std::vector<ledger::Family>{{"SMITH", {"SMITH Amy", "SMITH Ben"}},
                                        {"JONES", {"JONES Cara"}}}});
    std::vector<ledger::Entry> openings;
    for (const char* child : {"SMITH Amy", "SMITH Ben", "JONES Cara"}) {
      ledger::Entry e;
      e.date = march::Mar(1);
      e.kind = ledger::EntryKind::Opening;
      e.child = child;
      openings.push_back(e);
    }
    change({openings, {}});
    change({{}, {}, march::Setup()});
    std::vector<records::Visit> visits;
    for (const march::Stay& stay : march::Stays()) {
      records::Visit v;
      v.childName = stay.child;
      v.in = {march::Mar(stay.day), march::Minute(stay.in)};
      // A stay with an empty time out leaves v.out unset: the child is still signed in.
      if (*stay.out != '\0') v.out = records::Moment{march::Mar(stay.day), march::Minute(stay.out)};
      v.voided = stay.state == ledger::VisitState::Voided;
      visits.push_back(v);
    }
    ASSERT_TRUE(other_->attendance().changeVisits(
        [&](const records::AttendanceFold&) { return platform::Outcome(visits); }));
    services::SetUpColours(ui);
    services::DrawFrame(ui);
    // The program gets a store of its own, opened after other_ has written everything, so its
    // screens show what another workstation recorded.
    state.keeper = std::make_unique<services::StoreKeeper>(open(), ui);
    const auto folder = platform::DosFolderListing::Read(dir.path());
    ASSERT_TRUE(folder);
    state.keeper->open(state, *folder);
  }

  // EXPECT is used here because ASSERT can stand only in a function that returns void. The caller
  // owns the store.
  std::unique_ptr<store::PgStore> open() const {
    auto database = store::PgStore::Open(database_->conninfo());
    EXPECT_TRUE(database) << database.message();
    return std::make_unique<store::PgStore>(std::move(*database));
  }
  void change(const records::LedgerChange& made) {
    ASSERT_TRUE(other_->ledger().change(
        [&](const ledger::Ledger&) { return platform::Outcome<records::LedgerChange>(made); }));
  }
  // The tests press their keys before calling this, so that the command finds its whole key script
  // waiting.
  bool run(std::int16_t code) {
    ui.setLastKey(key::Enter);
    return runOut([&] { shell::RunCommand(state, code); });
  }
  bool shows(const std::string& text) const {
    return backend.shown().textDump().find(text) != std::string::npos;
  }
  // The billed charges' sum of each account, as the database holds them.
  std::string billedByAccount() const {
    // Counts charges alone, so openings and deposits do not enter the sums, and orders them by
    // account so that the string compares the same on every run.
    return database_->query(
        "SELECT string_agg(account || ' ' || amount, ', ' ORDER BY account) FROM (SELECT "
        "account, sum(amount) AS amount FROM ledger_entry_money WHERE kind = 'charge' GROUP BY "
        "account) AS billed");
  }

  // Declared before other_, so that it is destroyed after that store.
  std::unique_ptr<db_test::TestDatabase> database_;
  std::unique_ptr<store::PgStore> other_;
};

TEST_F(BillRunWorkstationTest, TheMarchRunIsListedAsOnAFolderAndPostedOnce) {
  press(key::F10);  // this week, Monday to Friday
  EXPECT_TRUE(run(703));
  // With a single F10 the run is listed but not yet posted, so the screen is compared before the
  // ledger changes.
  testing_support::ExpectGolden("billing/bill_run.txt",
                                testing_support::ScreenGoldenText(backend.shown()));

  press(key::F10);
  press(key::F10);  // posts
  run(703);
  // JONES: the weekly 150.00 less the county's 110.00 leaves 40.00, and the other 5.00 equals one
  // block fee of 500 cents.
  EXPECT_EQ(billedByAccount(), "COUNTY 110.00, JONES 45.00, SMITH 185.82");
  EXPECT_EQ(printer->jobs().size(), 1u);

  press(key::F10);
  press(key::F10);  // again
  EXPECT_TRUE(run(703));
  EXPECT_TRUE(shows("posted already")) << backend.shown().textDump();
  // Unchanged sums show that the refused run added no charge, not merely that a message appeared.
  EXPECT_EQ(billedByAccount(), "COUNTY 110.00, JONES 45.00, SMITH 185.82");
}

// The accounts' other screens of the run keep their changes in the database's tables: a
// deposit received, the settings and a child's subsidy.
TEST_F(BillRunWorkstationTest, ADepositTheSettingsAndASubsidyAreStoredInTheDatabase) {
  press(key::Down);  // JONES, after SMITH
  press(key::Enter);
  type("150");
  press(key::Tab);
  type("cheque");
  press(key::Tab, 2);
  type("y");
  press(key::F10);
  run(701);
  // The 150 typed is stored as -150.00: money received is negative in the ledger, and charges are
  // positive.
  EXPECT_EQ(database_->query("SELECT kind || ' ' || amount || ' ' || receipt FROM "
                             "ledger_entry_money WHERE kind = 'deposit'"),
            "deposit -150.00 R1");

  press(key::Tab);
  type("20");  // grace minutes
  press(key::F10);
  run(706);
  // Only the grace minutes were typed. The closing time of 1080 minutes (18 * 60, or 18:00), the
  // fee and the discount must come through the save as the setup had them.
  EXPECT_EQ(database_->query("SELECT closing_minutes || ' ' || grace_minutes || ' ' || "
                             "block_fee_cents || ' ' || sibling_discount FROM billing_settings"),
            "1080 20 500 10.00");

  // The cursor starts on SMITH; four steps pass JONES, COUNTY and JONES Cara and end on the fifth
  // row.
  press(key::Down, 4);  // SMITH Amy (SMITH), after the families, the payer and JONES Cara
  press(key::Enter);
  press(key::F6);
  press(key::Enter);  // (add a subsidy)
  press(key::Enter);  // COUNTY
  type("25");
  press(key::Tab);
  type("week");
  press(key::Tab);
  type("03012024");
  press(key::Tab);
  type("06302024");
  press(key::F10);
  press(key::Esc, 2);
  run(702);
  // Cara's subsidy from the setup must still be there beside Amy's new one. It has no end date,
  // and without coalesce the NULL would make her whole text NULL, which string_agg leaves out.
  EXPECT_EQ(database_->query("SELECT string_agg(child_name || ' ' || payer_name || ' ' || per || "
                             "' ' || amount_cents || ' ' || from_date || ' ' || "
                             "coalesce(through_date::text, '-'), ', ' ORDER BY subsidy_order) "
                             "FROM subsidy"),
            "JONES Cara COUNTY week 11000 2024-03-01 -, SMITH Amy COUNTY week 2500 2024-03-01 "
            "2024-06-30");
}

}  // namespace
