// Every system call of brelo4's writing paths failing in turn or ending the process there:
// a sign-in appended to the attendance file, a save of the child file, and a rename that
// replaces the child file and the payment history together. Afterwards (and after what the
// next start does) the files hold the records before or after the change, never both, never
// a mixture, and a change told as done is there.
#include "tests/support/fault_sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "records/attendance_file.h"
#include "records/attendance_store.h"
#include "records/child_file.h"
#include "records/data_files.h"
#include "records/payment_history.h"
#include "records/roster.h"
#include "tests/support/temp_dir.h"

namespace records {
namespace {

using testing_support::SweepEndingCalls;
using testing_support::SweepFailingCalls;

ChildRecord Child(const std::string& name) {
  ChildRecord r = ChildRecord::NewChild();
  r.setPadded(child::childName, name);
  return r;
}

std::string Image(const std::vector<ChildRecord>& records) {
  std::string out;
  for (const auto& r : records) out.append(r.bytes().begin(), r.bytes().end());
  return out;
}

const Moment kMorning{{1997, 3, 3}, 8 * 60};

class FaultSweepFolder : public ::testing::Test {
 protected:
  // Every file of the folder and its bytes.
  std::map<std::string, std::string> files() const {
    std::map<std::string, std::string> all;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      all[entry.path().filename().string()] = dir.readFile(entry.path().filename().string());
    return all;
  }
  void lay(const std::map<std::string, std::string>& laid) const {
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      std::filesystem::remove_all(entry.path());
    for (const auto& [name, bytes] : laid) dir.writeFile(name, bytes);
  }
  // What the next start does before anything else.
  void recover(const std::string& where) const {
    const auto finished = platform::FinishInterruptedChange(
        dir.path(), kDataFolderFiles, kRemovableFiles, kFolderPrograms.staged);
    EXPECT_TRUE(finished) << where << ": " << finished.message();
    platform::RemoveInterruptedSave(dir.path() / "BRELOINF.400", kFolderPrograms.staged.saved);
  }

  testing_support::TempDir dir;
};

// The door's sign-in: the visit is in the file once, or not at all when the change said it
// failed; a process ended part way leaves at most a part record, which no reader counts, and
// the next sign-in goes in whole.
class AttendanceSweep : public FaultSweepFolder {
 protected:
  void SetUp() override {
    AttendanceFile file(dir.path());
    ASSERT_TRUE(SignIn(file, "AMY", kMorning, "MOTHER", false));
    laid = files();
    before = visits();
  }
  std::vector<Visit> visits() const {
    AttendanceFile fresh(dir.path());
    const auto reading = fresh.read();
    EXPECT_TRUE(reading) << reading.message();
    if (!reading) return {};
    EXPECT_TRUE(reading->unreadable.empty());
    return reading->visits;
  }
  // The door's first look of the day, then the sign-in.
  static platform::Outcome<Visit> SignInBob(const std::filesystem::path& folder) {
    AttendanceFile file(folder);
    if (auto look = file.recent(kMorning.date); !look) return look.failure();
    return SignIn(file, "BOB", {kMorning.date, 8 * 60 + 5}, "FATHER", false);
  }
  static bool HasBob(const std::vector<Visit>& visits) {
    return std::count_if(visits.begin(), visits.end(),
                         [](const Visit& v) { return v.childName == "BOB"; }) == 1;
  }
  // The visits are those before the sign-in, or those and Bob's once.
  void expectBeforeOrAfter(const std::string& where, bool toldDone) const {
    const std::vector<Visit> now = visits();
    std::vector<Visit> without = now;
    std::erase_if(without, [](const Visit& v) { return v.childName == "BOB"; });
    EXPECT_EQ(without, before) << where;
    EXPECT_LE(now.size(), before.size() + 1) << where;
    if (toldDone) {
      EXPECT_TRUE(HasBob(now)) << where << " was told as done";
    }
  }

  std::map<std::string, std::string> laid;
  std::vector<Visit> before;
};

// One call failing (an I/O error, a full disk), or every call from one on (a disk gone bad).
struct FailingCalls {
  int error;
  bool onward;
};
constexpr FailingCalls kFailingCalls[] = {{EIO, false}, {ENOSPC, false}, {EIO, true}};

TEST_F(AttendanceSweep, AFailedCallRecordsTheVisitOnceOrSaysItWasNotRecorded) {
  for (const FailingCalls calls : kFailingCalls) {
    platform::Outcome<Visit> told = platform::Failure{};
    SweepFailingCalls(
        calls.error, std::nullopt, [&] { told = SignInBob(dir.path()); },
        [&](const std::string& failed) {
          expectBeforeOrAfter(failed, bool(told));
          const bool recorded = HasBob(visits());
          if (!told && told.message().find("nothing was recorded") != std::string::npos) {
            EXPECT_FALSE(recorded) << failed << " said: " << told.message();
          }
          if (!told) {
            EXPECT_FALSE(told.message().empty()) << failed;
          }
          const auto next = SignInBob(dir.path());
          EXPECT_EQ(bool(next), !recorded) << failed << ": " << (next ? "" : next.message());
          expectBeforeOrAfter(failed, true);
          lay(laid);
        },
        calls.onward);
  }
}

TEST_F(AttendanceSweep, AProcessEndedAtAnyCallLeavesTheVisitWholeOrNone) {
  SweepEndingCalls([&] { (void)SignInBob(dir.path()); },
                   [&](const std::string& ended) {
                     expectBeforeOrAfter(ended, false);
                     const bool had = HasBob(visits());
                     const auto next = SignInBob(dir.path());
                     EXPECT_EQ(bool(next), !had) << ended;
                     expectBeforeOrAfter(ended, true);
                     lay(laid);
                   });
}

// A save of the child file, alone (a new child) or with the payment history (a rename).
class ChildFileSweep : public FaultSweepFolder {
 protected:
  void SetUp() override {
    dir.writeFile("BRELOINF.400", Image({Child("AMY"), Child("BOB")}));
    dir.writeFile("BRELOPAY.400", std::string(kHistoryRecordSize, 'a'));
    laid = files();
  }
  // Loads the child file as the program does, then changes and saves it.
  platform::ChangeOutcome save(bool withHistory) const {
    platform::PendingError errors;
    ChildFile file(dir.path(), errors);
    Roster roster;
    ChildRecord current;
    try {
      file.openChecked();
      file.loadRoster(roster, current);
      errors.check();
    } catch (const platform::RunError& stopped) {
      // brelo4 ends at a file it cannot read, before anything is changed.
      return {platform::ChangeOutcome::Unchanged, stopped.message()};
    }
    if (!withHistory) {
      roster.addRecord(Child("CID"));
      roster.sort(Roster::kNameKey, true);
      const auto saved = file.saveRoster(roster, current);
      if (!saved) return {platform::ChangeOutcome::Unchanged, saved.message()};
      return {platform::ChangeOutcome::Done,
              saved->unconfirmed ? saved->unconfirmed->message : std::string()};
    }
    roster.replaceRecord(1, Child("ANN"));
    const std::vector<std::uint8_t> history(kHistoryRecordSize, 'n');
    return file.saveRosterTogether(roster, current, {{dir.path() / "BRELOPAY.400", history}},
                                   platform::SystemSteps());
  }
  std::map<std::string, std::string> changed(bool withHistory) const {
    std::map<std::string, std::string> after = laid;
    if (withHistory) {
      after["BRELOINF.400"] = Image({Child("ANN"), Child("BOB")});
      after["BRELOPAY.400"] = std::string(kHistoryRecordSize, 'n');
    } else {
      after["BRELOINF.400"] = Image({Child("AMY"), Child("BOB"), Child("CID")});
    }
    return after;
  }
  void expectBeforeOrAfter(const std::string& where, const platform::ChangeOutcome& told,
                           bool withHistory) const {
    const auto now = files();
    const auto after = changed(withHistory);
    EXPECT_TRUE(now == laid || now == after) << where << ": " << told.problem;
    const bool done = told.state == platform::ChangeOutcome::Done && told.problem.empty();
    if (done) {
      EXPECT_TRUE(now == after) << where << " was told as done";
    } else {
      EXPECT_FALSE(told.problem.empty()) << where << " failed without a word";
    }
    if (told.state == platform::ChangeOutcome::Unchanged) {
      EXPECT_TRUE(now == laid) << where << " said nothing changed: " << told.problem;
    }
  }

  std::map<std::string, std::string> laid;
};

TEST_F(ChildFileSweep, AFailedCallSavesTheWholeChangeOrNoneAndSaysWhich) {
  for (const bool withHistory : {false, true}) {
    for (const FailingCalls calls : kFailingCalls) {
      platform::ChangeOutcome told;
      SweepFailingCalls(
          calls.error, std::nullopt, [&] { told = save(withHistory); },
          [&](const std::string& failed) {
            const std::string where = (withHistory ? "rename, " : "save, ") + failed;
            if (told.state == platform::ChangeOutcome::Done && told.problem.empty()) {
              EXPECT_TRUE(files() == changed(withHistory)) << where << " was told as done";
            }
            recover(where);
            expectBeforeOrAfter(where, told, withHistory);
            lay(laid);
          },
          calls.onward);
    }
  }
}

TEST_F(ChildFileSweep, AProcessEndedAtAnyCallIsFinishedOrUndoneAtTheNextStart) {
  for (const bool withHistory : {false, true}) {
    SweepEndingCalls([&] { (void)save(withHistory); },
                     [&](const std::string& ended) {
                       const std::string where = (withHistory ? "rename, " : "save, ") + ended;
                       recover(where);
                       const auto now = files();
                       EXPECT_TRUE(now == laid || now == changed(withHistory)) << where;
                       lay(laid);
                     });
  }
}

}  // namespace
}  // namespace records
