// brelo4's commands on a database, beside another workstation that changes the same data
// between the keys: what is read fresh, what is refused, what is kept.
#include <gtest/gtest.h>

#include <csignal>
#include <memory>

#include "billing/invoice.h"
#include "kit/keys.h"
#include "records/child_names.h"
#include "records/real48.h"
#include "services/colours.h"
#include "services/services.h"
#include "services/store_keeper.h"
#include "shell/commands.h"
#include "shell/door_program.h"
#include "shell/program.h"
#include "store/pg_schema.h"
#include "store/pg_store.h"
#include "tests/db/test_database.h"
#include "tests/support/app_rig.h"
#include "tests/support/golden.h"
#include "tests/support/shell_fixture.h"

namespace {

namespace key = kit::key;
using records::ChildRecord;

ChildRecord Child(const std::string& name, long double weeklyRate = 0) {
  ChildRecord child = ChildRecord::NewChild();
  child.setPadded(records::child::childName, name);
  if (weeklyRate != 0) {
    child.setRateAmount(records::RoundToReal48(weeklyRate));
    child.setCut(records::child::ratePer, "WEEKLY");
  }
  return child;
}

std::string Name(const ChildRecord& child) {
  std::string name = child.get(records::child::childName);
  return name.substr(0, name.find_last_not_of(' ') + 1);
}

class WorkstationTest : public ::testing::Test, public testing_support::AppRig {
 protected:
  WorkstationTest() : AppRig(true, {1996, 9, 30, 10, 30, 0}) {}

  void SetUp() override {
    if (!db_test::ServerConnectionString()) GTEST_SKIP() << db_test::kNoServer;
    freshDatabase();
    services::SetUpColours(ui);
    services::DrawFrame(ui);
  }

  void freshDatabase() {
    database_ = std::make_unique<db_test::TestDatabase>(*db_test::ServerConnectionString());
    auto connection = store::PgConnection::Open(database_->conninfo());
    ASSERT_TRUE(connection) << connection.message();
    ASSERT_TRUE(store::InitSchema(*connection));
    other_ = open();
  }

  std::unique_ptr<store::PgStore> open() const {
    auto database = store::PgStore::Open(database_->conninfo());
    EXPECT_TRUE(database) << database.message();
    return std::make_unique<store::PgStore>(std::move(*database));
  }

  // This workstation's start on the database.
  void start() {
    auto session = open();
    session_ = session.get();
    state.keeper = std::make_unique<services::StoreKeeper>(std::move(session), ui);
    const auto folder = platform::DosFolderListing::Read(dir.path());
    ASSERT_TRUE(folder);
    state.keeper->open(state, *folder);
  }

  // Runs the command until it ends or the scripted keys run out (a box waiting).
  void run(std::int16_t code) {
    ui.setLastKey(key::Enter);
    runOut([&] { shell::RunCommand(state, code); });
  }

  std::string screen() const { return testing_support::ScreenGoldenText(backend.shown()); }
  bool shows(const std::string& text) const { return screen().find(text) != std::string::npos; }

  std::vector<store::StoredChild> stored() const {
    auto children = other_->children(store::Shelf::Roster);
    EXPECT_TRUE(children) << children.message();
    return children ? *children : std::vector<store::StoredChild>{};
  }

  // The other workstation stores an invoice of its own for the only child: 10 paid.
  void invoiceElsewhere() {
    const store::StoredChild child = stored().at(0);
    billing::InvoiceValues invoice;
    invoice.amountPaid = "10.00";
    invoice.balanceOwed = "75.00";
    const ChildRecord changed = billing::WithPayment(child.record, invoice, clock.now());
    ASSERT_TRUE(other_->saveChild(child, changed, store::Change::Invoice));
  }

  // The keys of an invoice of one week, 50 paid, ended with F10.
  void invoiceKeys() {
    press(key::Tab);
    type("09231996");
    type("09271996");
    press(key::Tab, 4);
    type("50");
    press(key::F10);
  }

  std::unique_ptr<db_test::TestDatabase> database_;
  std::unique_ptr<store::PgStore> other_;
  store::PgStore* session_ = nullptr;  // owned by state.keeper
};

TEST_F(WorkstationTest, PickerShowsTheChildrenAsTheyAreNowAfterChangesElsewhere) {
  ASSERT_TRUE(other_->addChild(store::Shelf::Roster, Child("AMY SMITH")));
  ASSERT_TRUE(other_->addChild(store::Shelf::Roster, Child("CARL WEST")));
  ASSERT_TRUE(other_->addChild(store::Shelf::Roster, Child("DORA KING")));
  start();
  run(101);  // a first command reads the children
  ASSERT_EQ(state.roster.count(), 3u);
  ASSERT_TRUE(other_->addChild(store::Shelf::Roster, Child("BEN JONES")));
  ASSERT_TRUE(other_->removeChild(stored().at(1)));  // Carl
  run(301);
  EXPECT_TRUE(shows("BEN JONES")) << screen();
  EXPECT_FALSE(shows("CARL WEST")) << screen();
  EXPECT_EQ(state.roster.count(), 3u);
}

// A command after another workstation's invoice takes that child alone into the roster: the
// other children's records stay where the roster holds them.
TEST_F(WorkstationTest, ACommandAfterAChangeElsewhereTakesOnlyTheChildChanged) {
  ASSERT_TRUE(other_->addChild(store::Shelf::Roster, Child("AMY SMITH", 85)));
  ASSERT_TRUE(other_->addChild(store::Shelf::Roster, Child("BEN JONES")));
  start();
  ASSERT_TRUE(state.keeper->refresh(state));
  ASSERT_EQ(state.roster.count(), 2u);
  const records::ChildRecord* ben = &state.roster.at(2);
  invoiceElsewhere();  // Amy's

  ASSERT_TRUE(state.keeper->refresh(state));
  ASSERT_EQ(state.roster.count(), 2u);
  EXPECT_EQ(Name(state.roster.at(1)), "AMY SMITH");
  EXPECT_EQ(state.roster.at(1).balanceOwed(), 75.0L);
  EXPECT_EQ(&state.roster.at(2), ben);
}

// An added child is stored, also after the connection broke while the program waited
// between commands: the next command makes it again.
TEST_F(WorkstationTest, AddedChildIsInTheDatabase) {
  for (const bool lostMeanwhile : {false, true}) {
    SCOPED_TRACE(lostMeanwhile ? "connection lost meanwhile" : "connected");
    freshDatabase();
    start();
    if (lostMeanwhile) {
      database_->query("SELECT pg_terminate_backend(" +
                       std::to_string(session_->connection().serverProcess()) + ")");
    }
    type("ZOE");
    press(key::F10);
    run(304);
    const auto children = stored();
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(Name(children[0].record), "ZOE");
  }
}

// An edit saved over a child changed elsewhere since it was opened, with or without a new
// name: refused, the other's change kept.
TEST_F(WorkstationTest, StaleEditIsRefusedAndOverwritesNothing) {
  for (const char* typed : {"", "X"}) {
    SCOPED_TRACE(std::string("typed: ") + typed);
    freshDatabase();
    ASSERT_TRUE(other_->addChild(store::Shelf::Roster, Child("AMY")));
    start();
    backend.pushHappening([&] { invoiceElsewhere(); });
    press(key::End);
    type(typed);
    press(key::F10);
    run(301);
    EXPECT_TRUE(shows("changed at another")) << screen();
    const auto children = stored();
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(Name(children[0].record), "AMY");
    EXPECT_EQ(children[0].record.balanceOwed(), 75.0L);
  }
}

// A rename takes the child's closed payments in the history along.
TEST_F(WorkstationTest, RenameTakesTheHistoryAndTheVisitsAlong) {
  billing::InvoiceValues invoice;
  invoice.amountPaid = "10.00";
  const ChildRecord amy = billing::WithPayment(Child("AMY"), invoice, clock.now());
  ASSERT_TRUE(other_->addChild(store::Shelf::Roster, amy));
  const std::vector history{records::HistoryRecord::Of(amy, 1)};
  ASSERT_TRUE(other_->appendHistory(history));
  ASSERT_TRUE(
      records::SignIn(other_->attendance(), "AMY", {{1996, 9, 30}, 8 * 60}, "MOTHER", false));
  start();
  press(key::End);
  type("X");
  press(key::F10);
  run(301);
  EXPECT_EQ(Name(stored().at(0).record), "AMYX");
  const auto after = other_->history();
  ASSERT_TRUE(after);
  ASSERT_EQ(after->size(), 1u);
  EXPECT_EQ(records::NameKey(after->front()), "AMYX");
  const auto visits = other_->attendance().read();
  ASSERT_TRUE(visits) << visits.message();
  ASSERT_EQ(visits->visits.size(), 1u);
  EXPECT_EQ(visits->visits[0].childName, "AMYX");
}

// Two invoices of one child at once: the one whose child changed since it was opened is
// refused before anything is printed, and the payment stored is the other's alone.
TEST_F(WorkstationTest, StaleInvoiceIsRefusedBeforePrinting) {
  ASSERT_TRUE(other_->addChild(store::Shelf::Roster, Child("AMY SMITH", 85)));
  start();
  backend.pushHappening([&] { invoiceElsewhere(); });
  invoiceKeys();
  run(502);
  EXPECT_TRUE(shows("Open the invoice")) << screen();
  EXPECT_TRUE(printer->allBytes().empty());
  const auto children = stored();
  ASSERT_EQ(children.size(), 1u);
  EXPECT_EQ(children[0].record.paymentCount(), 1);
  EXPECT_EQ(children[0].record.balanceOwed(), 75.0L);
  EXPECT_EQ(database_->query("SELECT count(*) FROM payment"), "1");

  // Opened again, the invoice shows the past due the other one left.
  run(502);
  EXPECT_TRUE(shows("75.00")) << screen();
}

TEST_F(WorkstationTest, InvoiceOfAChildRemovedMeanwhileIsRefusedBeforePrinting) {
  ASSERT_TRUE(other_->addChild(store::Shelf::Roster, Child("AMY SMITH", 85)));
  start();
  backend.pushHappening([&] { ASSERT_TRUE(other_->removeChild(stored().at(0))); });
  invoiceKeys();
  run(502);
  EXPECT_TRUE(shows("removed at another workstation")) << screen();
  EXPECT_TRUE(printer->allBytes().empty());
  EXPECT_TRUE(stored().empty());
  EXPECT_EQ(database_->query("SELECT count(*) FROM payment"), "0");
}

TEST_F(WorkstationTest, InvoiceIsStoredBeforeItIsPrinted) {
  ASSERT_TRUE(other_->addChild(store::Shelf::Roster, Child("AMY SMITH", 85)));
  start();
  invoiceKeys();
  run(502);
  ASSERT_EQ(printer->jobs().size(), 1u);
  const ChildRecord amy = stored().at(0).record;
  EXPECT_EQ(amy.paymentCount(), 1);
  EXPECT_EQ(amy.balanceOwed(), 35.0L);
  EXPECT_EQ(amy.paidYearToDate(), 50.0L);
}

// The connection ends while the invoice is open: the payment is not stored, nothing is
// printed and a box says so; the next command connects again.
TEST_F(WorkstationTest, LostConnectionLosesTheChangeInHandAndTheNextCommandConnectsAgain) {
  ASSERT_TRUE(other_->addChild(store::Shelf::Roster, Child("AMY SMITH", 85)));
  start();
  const int backendProcess = session_->connection().serverProcess();
  backend.pushHappening([&] {
    database_->query("SELECT pg_terminate_backend(" + std::to_string(backendProcess) + ")");
  });
  invoiceKeys();
  run(502);
  EXPECT_TRUE(shows("The connection to the database was lost: the change was not")) << screen();
  EXPECT_TRUE(printer->jobs().empty());
  EXPECT_EQ(stored().at(0).record.paymentCount(), 0);

  press(key::Enter);
  invoiceKeys();
  run(502);
  EXPECT_EQ(printer->jobs().size(), 1u);
  EXPECT_EQ(stored().at(0).record.paymentCount(), 1);
}

// The server stops answering (its process stopped) as the invoice is stored: after a few
// seconds a box says so, Esc leaves it, nothing is stored or printed; once the server goes
// on, the next invoice goes through.
TEST_F(WorkstationTest, AServerThatStopsAnsweringIsToldAndEscLeavesWithNothingStored) {
  ASSERT_TRUE(other_->addChild(store::Shelf::Roster, Child("AMY SMITH", 85)));
  start();
  const int backendProcess = session_->connection().serverProcess();
  struct GoesOn {
    int process;
    ~GoesOn() { ::kill(process, SIGCONT); }
  } goesOn{backendProcess};
  backend.pushHappening([&] { ::kill(backendProcess, SIGSTOP); });
  invoiceKeys();
  std::string waiting;
  backend.pushHappening([&] { waiting = screen(); });
  press(key::Esc);
  run(502);
  ::kill(backendProcess, SIGCONT);
  EXPECT_NE(waiting.find("The database server does not answer."), std::string::npos) << waiting;
  EXPECT_NE(waiting.find("press Esc to stop waiting"), std::string::npos) << waiting;
  EXPECT_TRUE(shows("The database server does not answer: the change was not")) << screen();
  EXPECT_TRUE(printer->jobs().empty());
  EXPECT_EQ(stored().at(0).record.paymentCount(), 0);

  press(key::Enter);
  invoiceKeys();
  run(502);
  EXPECT_EQ(printer->jobs().size(), 1u);
  EXPECT_EQ(stored().at(0).record.paymentCount(), 1);
}

TEST_F(WorkstationTest, ProviderAndNotesAreStored) {
  start();
  type("SUNNY DAYS");
  press(key::Alt('S'));
  run(302);
  type("PAY BY FRIDAY");
  press(key::Alt('S'));
  run(307);
  const auto provider = other_->provider();
  ASSERT_TRUE(provider);
  EXPECT_EQ(provider->get(records::provider::dayCareName).substr(0, 10), "SUNNY DAYS");
  const auto notes = other_->notes();
  ASSERT_TRUE(notes);
  EXPECT_EQ(notes->get(records::notes::line(1)).substr(0, 13), "PAY BY FRIDAY");
}

// The connection ends while the personal data is typed: nothing is stored, and the box
// gives the whole reason, broken into its lines.
TEST_F(WorkstationTest, LostConnectionAtASaveOfThePersonalDataIsToldWhole) {
  start();
  const int backendProcess = session_->connection().serverProcess();
  type("SUNNY DAYS");
  backend.pushHappening([&] {
    database_->query("SELECT pg_terminate_backend(" + std::to_string(backendProcess) + ")");
  });
  press(key::Alt('S'));
  run(302);
  EXPECT_TRUE(shows("could not be saved")) << screen();
  EXPECT_TRUE(shows("The connection to the database was lost")) << screen();
  EXPECT_TRUE(ui.takeCutTexts().empty());
  EXPECT_EQ(*other_->provider(), records::ProviderRecord{});
}

// The visits are the database's: a sign-in made here is stored there, and the invoice's
// weekly hours are filled in from the visits another door recorded.
TEST_F(WorkstationTest, SignInsAndTheWeeklyHoursUseTheDatabasesVisits) {
  ChildRecord ben = Child("BEN JONES");
  ben.setRateAmount(records::RoundToReal48(2.5L));
  ben.setCut(records::child::ratePer, "HOURLY");
  ASSERT_TRUE(other_->addChild(store::Shelf::Roster, Child("AMY SMITH")));
  ASSERT_TRUE(other_->addChild(store::Shelf::Roster, ben));
  const auto in =
      records::SignIn(other_->attendance(), "BEN JONES", {{1996, 9, 30}, 8 * 60}, "MOTHER", false);
  ASSERT_TRUE(in) << in.message();
  ASSERT_TRUE(records::SignOut(other_->attendance(), in->id, {{1996, 9, 30}, 16 * 60 + 30},
                               "MOTHER", false));
  start();

  press(key::Enter);  // Amy
  press(key::End);    // someone not on her list
  press(key::Enter);
  type("UNCLE JOE");
  press(key::F10);
  run(601);
  const auto reading = other_->attendance().read();
  ASSERT_TRUE(reading) << reading.message();
  ASSERT_EQ(reading->visits.size(), 2u);
  EXPECT_EQ(reading->visits.back().childName, "AMY SMITH");
  EXPECT_TRUE(reading->visits.back().here());

  press(key::Down);  // Ben
  press(key::Enter);
  run(502);
  EXPECT_TRUE(shows("Weekly Hours")) << screen();
  EXPECT_TRUE(shows("8.50")) << screen();
}

// On a database the working folder keeps the menu and the printer's files only: a run
// makes no data file there, and the door records its sign-ins in the database.
TEST_F(WorkstationTest, TheOfficeAndTheDoorMakeNoDataFileInTheFolder) {
  dir.writeFile("BRELOMNU.400", shell_testing::ShellFixture::DistributionFile("BRELOMNU.400"));
  dir.writeFile("CurrPrnt.400", std::string(records::kPrinterDriverSize, '\0'));
  ASSERT_TRUE(other_->addChild(store::Shelf::Roster, Child("AMY SMITH")));
  start();
  press(key::Alt('X'));
  EXPECT_EQ(shell::RunProgram(state).exitCode, 0);

  press(key::Alt('A'));
  type("S");
  press(key::Enter);  // Amy
  press(key::End);    // someone not on her list
  press(key::Enter);
  type("UNCLE JOE");
  press(key::F10);
  press(key::Esc);
  press(key::Alt('X'));
  EXPECT_EQ(shell::RunDoorProgram(state).exitCode, 0) << screen();
  const auto reading = other_->attendance().read();
  ASSERT_TRUE(reading) << reading.message();
  ASSERT_EQ(reading->visits.size(), 1u);
  EXPECT_EQ(reading->visits[0].childName, "AMY SMITH");

  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"BRELOMNU.400", "CurrPrnt.400"}));
}

TEST_F(WorkstationTest, WhoIsHereShowsASignInMadeElsewhere) {
  ASSERT_TRUE(other_->addChild(store::Shelf::Roster, Child("AMY SMITH")));
  ASSERT_TRUE(records::SignIn(other_->attendance(), "AMY SMITH", {{1996, 9, 30}, 8 * 60 + 5},
                              "MOTHER", false));
  start();
  run(602);
  EXPECT_TRUE(shows("AMY SMITH")) << screen();
}

}  // namespace
