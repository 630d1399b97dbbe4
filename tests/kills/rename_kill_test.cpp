// A rename killed at any call that writes leaves the child, its payment history entries and
// its visits all under the old name or all under the new one, once brelo4 starts on the
// folder again; the door signing in meanwhile loses nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/headless.h"
#include "kit/ui.h"
#include "platform/clock.h"
#include "platform/replace_together.h"
#include "records/attendance_file.h"
#include "records/child_names.h"
#include "records/payment_history.h"
#include "services/app_state.h"
#include "shell/data_folder.h"
#include "tests/kills/write_cut.h"
#include "tests/support/memory_printer.h"
#include "tests/support/temp_dir.h"

namespace kills_test {
namespace {

records::ChildRecord Named(const std::string& name) {
  records::ChildRecord child = records::ChildRecord::NewChild();
  child.setPadded(records::child::childName, name);
  return child;
}

std::string Bytes(std::span<const std::uint8_t> bytes) {
  return {bytes.begin(), bytes.end()};
}

std::string Entry(const std::string& name, std::uint8_t mark) {
  records::ChildRecord child = Named(name);
  child.slot(1)[0] = mark;  // tells the entries apart
  return Bytes(records::HistoryRecord::Of(child, 1).bytes());
}

records::Moment At(int hour) {
  return {{1996, 9, 16}, hour * 60};
}

// AMY, with two history entries, a visit that ended and one still open, beside BOB.
void MakeFolder(const testing_support::TempDir& dir) {
  dir.writeFile("BRELOINF.400", Bytes(Named("AMY").bytes()) + Bytes(Named("BOB").bytes()));
  dir.writeFile("BRELOPAY.400", Entry("AMY", 1) + Entry("BOB", 2) + Entry("AMY", 3));
  records::AttendanceFile visits(dir.path());
  const auto first = records::SignIn(visits, "AMY", At(7), "MOTHER", false);
  ASSERT_TRUE(first) << first.message();
  ASSERT_TRUE(records::SignOut(visits, first->id, At(9), "MOTHER", false));
  ASSERT_TRUE(records::SignIn(visits, "BOB", At(8), "FATHER", false));
  ASSERT_TRUE(records::SignIn(visits, "AMY", At(10), "MOTHER", false));
}

// The office renames AMY to ANN, as the child form stores an edit.
void RenameAmy(const std::filesystem::path& dir) {
  kit::HeadlessBackend backend(false);
  kit::Ui ui(backend);
  const platform::FixedClock clock({1996, 9, 16, 11, 0, 0});
  services::AppState state(
      ui, clock, dir, std::unique_ptr<platform::PrinterPort>(new testing_support::MemoryPrinter));
  if (!state.keeper->refresh(state)) return;
  state.roster.goTo(1);
  state.roster.fetchCurrent(state.currentChild);
  const records::ChildRecord previous = state.currentChild;
  state.currentChild.setPadded(records::child::childName, "ANN");
  (void)state.keeper->storeEdited(state, previous);
}

std::vector<std::string> VisitNames(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  const auto reading = records::AttendanceFile(dir).read();
  EXPECT_TRUE(reading) << reading.message();
  if (reading)
    for (const records::Visit& v : reading->visits) names.push_back(v.childName);
  return names;
}

// The folder as the next start leaves it: all of AMY's under one name, BOB's as they were,
// and the door's sign-in of CAL kept.
void ExpectWholeOrNothing(const testing_support::TempDir& dir) {
  const auto recovery = shell::FinishDataFilesChange(dir.path());
  ASSERT_TRUE(recovery) << recovery.message();
  const std::string child = dir.readFile("BRELOINF.400").substr(1, 3);
  ASSERT_TRUE(child == "AMY" || child == "ANN") << child;
  EXPECT_EQ(dir.readFile("BRELOPAY.400"), Entry(child, 1) + Entry("BOB", 2) + Entry(child, 3));
  EXPECT_EQ(VisitNames(dir.path()), (std::vector<std::string>{child, "BOB", child, "CAL"}));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / platform::kJournalFileName));
}

// The door signs CAL in between the kill and the next start.
void DoorSignsCalIn(const testing_support::TempDir& dir) {
  records::AttendanceFile door(dir.path());
  const auto in = records::SignIn(door, "CAL", At(11), "MOTHER", false);
  ASSERT_TRUE(in) << in.message();
}

TEST(RenameKilled, AtAnyWriteTheChildItsHistoryAndItsVisitsAreRenamedWholeOrNotAtAll) {
  for (const Cut cut : {Cut::Before, Cut::Torn}) {
    for (int call = 1;; ++call) {
      SCOPED_TRACE(std::string(cut == Cut::Before ? "before" : "torn") + " call " +
                   std::to_string(call));
      testing_support::TempDir dir;
      MakeFolder(dir);
      const bool ended = EndedAt(call, cut, [&] { RenameAmy(dir.path()); });
      DoorSignsCalIn(dir);
      ExpectWholeOrNothing(dir);
      if (HasFatalFailure()) return;
      if (ended) continue;
      // Not killed, the rename is whole.
      EXPECT_EQ(dir.readFile("BRELOINF.400").substr(1, 3), "ANN");
      break;
    }
  }
}

// The start that finishes an interrupted rename may itself be killed at any of its writes:
// the start after it finishes the rename all the same.
TEST(RenameKilled, AStartKilledWhileFinishingARenameLeavesItToTheNextStart) {
  int withJournal = 0;
  for (int call = 1;; ++call) {
    testing_support::TempDir dir;
    MakeFolder(dir);
    if (!EndedAt(call, Cut::Before, [&] { RenameAmy(dir.path()); })) break;
    if (!std::filesystem::exists(dir.path() / platform::kJournalFileName)) continue;
    ++withJournal;
    for (int finishing = 1;; ++finishing) {
      SCOPED_TRACE("rename call " + std::to_string(call) + ", start call " +
                   std::to_string(finishing));
      testing_support::TempDir copy;
      std::filesystem::copy(dir.path(), copy.path(),
                            std::filesystem::copy_options::recursive |
                                std::filesystem::copy_options::overwrite_existing);
      const bool ended =
          EndedAt(finishing, Cut::Before, [&] { (void)shell::FinishDataFilesChange(copy.path()); });
      DoorSignsCalIn(copy);
      ExpectWholeOrNothing(copy);
      EXPECT_EQ(copy.readFile("BRELOINF.400").substr(1, 3), "ANN");
      if (HasFatalFailure()) return;
      if (!ended) break;
    }
  }
  EXPECT_GT(withJournal, 0);
}

}  // namespace
}  // namespace kills_test
