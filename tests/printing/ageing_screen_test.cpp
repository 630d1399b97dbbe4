// Reports, Ageing: the accounts that owe or hold a credit on the screen, by the age of their
// unpaid charges, and printed with F9.
#include <gtest/gtest.h>

#include "printing/printing.h"
#include "records/ledger_file.h"
#include "services/services.h"
#include "tests/support/app_rig.h"
#include "tests/support/golden.h"

namespace {

namespace key = kit::key;
using ledger::Entry;
using ledger::EntryKind;
using testing_support::ExpectGolden;
using testing_support::ScreenGoldenText;

// Payments are passed as negative cents. A child's own entry leaves the account empty, and a
// payment for a whole family names the account and leaves the child empty.
Entry Made(EntryKind kind, ledger::CalendarDate date, std::string child, std::string account,
           std::int64_t cents) {
  Entry e;
  e.kind = kind;
  e.date = date;
  e.child = std::move(child);
  e.account = std::move(account);
  e.amount = ledger::Money::Cents(cents);
  e.madeAt = {1996, 4, 1, 9, 0, 0};
  return e;
}

struct AgeingScreenTest : ::testing::Test, testing_support::AppRig {
  // The clock fixes every age in the report: on 7 April 1996 the charge of 8 March is 30 days old
  // and the openings of 2 January are 96.
  AgeingScreenTest() : AppRig(true, {1996, 4, 7, 9, 30, 0}) { services::DrawFrame(ui); }

  // An ASSERT that fails in here ends only this helper, so the test itself goes on. The families
  // are stored by a change of their own, so SMITH is already a family when the payment naming it
  // is added.
  void write(std::vector<Entry> entries, std::vector<ledger::Family> families) {
    records::LedgerFile file(dir.path());
    ASSERT_TRUE(file.change([&](const ledger::Ledger&) {
      return platform::Outcome<records::LedgerChange>(records::LedgerChange{{}, families});
    }));
    ASSERT_TRUE(file.change([&](const ledger::Ledger&) {
      return platform::Outcome<records::LedgerChange>(records::LedgerChange{entries, {}});
    }));
  }
  // Looks at one row at a time, so a text that runs over two rows is not found.
  bool shows(std::string_view text) const {
    for (int row = 1; row <= kit::kRows; ++row)
      if (shownAt(1, row, kit::kColumns).find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(AgeingScreenTest, ListsWhatEachAccountOwesByAgeAndPrintsIt) {
  write({Made(EntryKind::Opening, {1996, 1, 2}, "AMY SMITH", "", 5000),
         Made(EntryKind::Opening, {1996, 1, 2}, "BEN SMITH", "", 7313),
         Made(EntryKind::Opening, {1996, 1, 2}, "CARA JONES", "", 0),
         Made(EntryKind::Charge, {1996, 3, 8}, "AMY SMITH", "", 12000),
         Made(EntryKind::Payment, {1996, 3, 11}, "", "SMITH", -9500),
         Made(EntryKind::Payment, {1996, 3, 12}, "CARA JONES", "", -1000)},
        {{"SMITH", {"AMY SMITH", "BEN SMITH"}}});
  EXPECT_TRUE(runOut([&] { printing::RunAgeingReport(state); }));
  ExpectGolden("printing/ageing.txt", ScreenGoldenText(backend.shown()));

  // Both keys are queued before the report runs: F9 prints, Esc then leaves the screen.
  press(key::F9);
  press(key::Esc);
  printing::RunAgeingReport(state);
  // Stops the test unless there is exactly one job, as the next line takes the first.
  ASSERT_EQ(printer->jobs().size(), 1u);
  const std::string& job = printer->jobs()[0];
  EXPECT_NE(job.find("AGEING OF ACCOUNTS AS OF 04/07/1996"), std::string::npos) << job;
  // The payment of 95.00 goes against the oldest debt first: 50.00 + 73.13 - 95.00 leaves 28.13 of
  // the openings, and the March charge stays whole at 120.00.
  EXPECT_NE(
      job.find("SMITH                    120.00     0.00     0.00    28.13     0.00   148.13"),
      std::string::npos)
      << job;
  // The -10.00 is the credit of CARA JONES, who paid with nothing owing, so the total is 148.13 -
  // 10.00 = 138.13.
  EXPECT_NE(
      job.find("Total                    120.00     0.00     0.00    28.13   -10.00   138.13"),
      std::string::npos)
      << job;
}

// Nothing is written to the ledger first, so the report has only its message to show and must send
// no job to the printer.
TEST_F(AgeingScreenTest, BeforeTheAccountsAreStartedItSaysHowToStartThem) {
  EXPECT_TRUE(runOut([&] { printing::RunAgeingReport(state); }));
  EXPECT_TRUE(shows("The family accounts are not started yet."))
      << ScreenGoldenText(backend.shown());
  press(key::Enter);
  printing::RunAgeingReport(state);
  EXPECT_TRUE(printer->jobs().empty());
}

}  // namespace
