#include <filesystem>

#include "services/store_keeper.h"
#include "store/folder_store.h"
#include "tests/attendance/door_fixture.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/golden.h"

namespace attendance_test {
namespace {

using testing_support::ExpectGolden;
using testing_support::ScreenGoldenText;

TEST_F(DoorTest, SignInAsksWhoBroughtTheChildAndShowsTheChildIn) {
  press(key::Enter);  // Amy
  EXPECT_TRUE(runOut([&] { attendance::RunSignInOut(state); }));
  ExpectGolden("attendance/who_brought.txt", ScreenGoldenText(backend.shown()));

  // The first run stopped at the question with nothing chosen, so this run picks Amy again. The
  // single visit checked below also shows that the abandoned question stored none.
  press(key::Enter);  // Amy
  press(key::Down);   // her mother
  press(key::Enter);
  EXPECT_TRUE(runOut([&] { attendance::RunSignInOut(state); }));
  ExpectGolden("attendance/sign_in_list.txt", ScreenGoldenText(backend.shown()));
  const auto v = visits();
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].childName, "Amy Smith");
  // No time is typed: the visit takes 08:05 from the fixture's clock.
  EXPECT_EQ(v[0].in, At(16, 8, 5));
  EXPECT_EQ(v[0].broughtBy, "Jane Smith");
  EXPECT_FALSE(v[0].notOnList);
}

// Typing the start of a name finds the child and then the person who brings the child.
TEST_F(DoorTest, TypedLettersFindTheChildAndThePerson) {
  type("c");  // Cal Young
  press(key::Enter);
  type("ro");  // Rosa Diaz (Nanny)
  press(key::Enter);
  press(key::Esc);
  attendance::RunSignInOut(state);
  const auto v = visits();
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].childName, "Cal Young");
  EXPECT_EQ(v[0].broughtBy, "Rosa Diaz");
}

// With more children than rows the list scrolls to the chosen child, keeps the child in view
// behind the questions about the child, and comes back on the child once signed in.
TEST_F(DoorTest, ALongListKeepsTheChosenChildInView) {
  for (int i = 1; i <= 30; ++i) state.roster.addRecord(Child("Kid " + std::to_string(100 + i)));
  type("kid 125");
  press(key::Enter);
  EXPECT_TRUE(runOut([&] { attendance::RunSignInOut(state); }));
  EXPECT_EQ(shownAt(3, 22, 7), "Kid 125") << "the last row of the list behind the question";
  EXPECT_EQ(backend.shown().at(3, 22).attr, 0x70);

  type("kid 125");
  press(key::Enter);
  press(key::Enter);  // its father
  EXPECT_TRUE(runOut([&] { attendance::RunSignInOut(state); }));
  EXPECT_EQ(shownAt(3, 22, 7), "Kid 125") << "the list again, on the child";
  EXPECT_EQ(shownAt(30, 22, 8), "IN 08:05");
  EXPECT_EQ(backend.shown().at(3, 22).attr, 0x70);
  ASSERT_EQ(visits().size(), 1u);
  EXPECT_EQ(visits()[0].childName, "Kid 125");
}

// The boxes of one field finish with Enter or Tab, as with F10, and their last row says so.
TEST_F(DoorTest, TheOneFieldBoxesFinishWithEnterAndSayTheirKeys) {
  press(key::Enter);  // Amy
  press(key::End);    // Someone else
  press(key::Enter);
  type("Uncle Joe");
  EXPECT_TRUE(runOut([&] { attendance::RunSignInOut(state); }));
  ExpectGolden("attendance/someone_else.txt", ScreenGoldenText(backend.shown()));

  press(key::Enter);
  press(key::End);
  press(key::Enter);
  type("Uncle Joe");
  press(key::Enter);
  press(key::Esc);
  attendance::RunSignInOut(state);
  ASSERT_EQ(visits().size(), 1u);
  EXPECT_EQ(visits()[0].broughtBy, "Uncle Joe");

  services::DrawFrame(ui);
  press(key::Enter);  // a child's month
  press(key::Enter);  // Amy
  EXPECT_TRUE(runOut([&] { attendance::RunAttendanceSheet(state); }));
  ExpectGolden("attendance/month_box.txt", ScreenGoldenText(backend.shown()));
  for (const int finish : {key::Enter, key::Tab}) {
    press(key::Enter);
    press(key::Enter);
    press(finish);
    attendance::RunAttendanceSheet(state);
    press(key::Tab);  // the day's sheet
    press(key::Enter);
    press(finish);
    attendance::RunAttendanceSheet(state);
  }
  EXPECT_EQ(printer->jobs().size(), 4u);
}

TEST_F(DoorTest, SomeoneNotOnTheListCollectsOnlyOnceConfirmed) {
  ASSERT_TRUE(records::SignIn(store, "Amy Smith", At(16, 8, 5), "Jane Smith", false).ok());
  setTime(16, 16, 40);
  // Queues keys and runs nothing. It stops at the F10 that raises the confirmation, so each caller
  // decides how that question is answered.
  const auto collectBySomeoneElse = [&] {
    press(key::Enter);  // Amy, who is in
    press(key::End);    // Someone else
    press(key::Enter);
    type("Uncle Joe");
    press(key::F10);
  };
  collectBySomeoneElse();
  EXPECT_TRUE(runOut([&] { attendance::RunSignInOut(state); }));
  ExpectGolden("attendance/not_on_list.txt", ScreenGoldenText(backend.shown()));

  // Refusal has to come first. It leaves Amy's visit open, with no collector and no flag, so the
  // second pass can collect her from the same visit; the other way round she would already be out.
  for (const bool confirm : {false, true}) {
    SCOPED_TRACE(confirm);
    collectBySomeoneElse();
    press(confirm ? key::Enter : key::Esc);
    press(key::Esc);  // leaves the list
    attendance::RunSignInOut(state);
    const auto v = visits();
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].here(), !confirm);
    EXPECT_EQ(v[0].notOnList, confirm);
    EXPECT_EQ(v[0].collectedBy, confirm ? "Uncle Joe" : "");
  }
  // The out time is the clock's 16:40, set before the keys ran, and not the 08:05 of the sign-in.
  EXPECT_EQ(visits()[0].out, At(16, 16, 40));
}

TEST_F(DoorTest, F3CorrectsTodaysTimesFlaggedAsCorrected) {
  ASSERT_TRUE(records::SignIn(store, "Amy Smith", At(16, 8, 5), "Jane Smith", false).ok());
  setTime(16, 17, 0);
  press(key::F3);
  // The digits replace the stored 08:05 with 07:30. The visit has no out time yet, so the
  // correction also closes it, at 16:15 and not at the clock's 17:00. Who brought the child must
  // survive the change.
  type("0730");
  press(key::Tab);
  type("1615");
  press(key::F10);
  press(key::Esc);
  attendance::RunSignInOut(state);
  const auto v = visits();
  ASSERT_EQ(v.size(), 1u);
  EXPECT_TRUE(v[0].corrected);
  EXPECT_EQ(v[0].in, At(16, 7, 30));
  EXPECT_EQ(v[0].out, At(16, 16, 15));
  EXPECT_EQ(v[0].broughtBy, "Jane Smith");
}

// Backspace from the end clears a time, as it clears an amount: a visit's time out cleared
// leaves the child here.
TEST_F(DoorTest, BackspacesClearATimeOut) {
  auto amy = records::SignIn(store, "Amy Smith", At(16, 8, 5), "Jane Smith", false);
  ASSERT_TRUE(records::SignOut(store, amy->id, At(16, 17, 40), "Jane Smith", false).ok());
  setTime(16, 17, 45);
  const auto clearTimeOut = [&] {
    press(key::F3);
    press(key::Tab);
    press(key::End);
    press(key::Backspace, 6);
  };
  clearTimeOut();
  EXPECT_TRUE(runOut([&] { attendance::RunSignInOut(state); }));
  EXPECT_EQ(shownAt(38, 12, 5), "\xFA\xFA:\xFA\xFA");
  clearTimeOut();
  press(key::F10);
  press(key::Esc);
  attendance::RunSignInOut(state);
  const auto v = visits();
  ASSERT_EQ(v.size(), 1u);
  EXPECT_TRUE(v[0].here());
  EXPECT_TRUE(v[0].corrected);
}

TEST_F(DoorTest, F3OnAChildWithoutAVisitTodaySaysSo) {
  press(key::Down);  // Cal
  press(key::F3);
  EXPECT_TRUE(runOut([&] { attendance::RunSignInOut(state); }));
  EXPECT_TRUE(shows("Cal Young has no visit today"));
  EXPECT_TRUE(visits().empty());
}

TEST_F(DoorTest, AFullDiskDuringASignInIsToldAndRecordsNothing) {
  // Another child's visit gives the file some content, so there is a size to set the limit from
  // and there are bytes to compare afterwards.
  ASSERT_TRUE(records::SignIn(store, "Cal Young", At(16, 8, 0), "Rosa Diaz", false).ok());
  const std::string before = dir.readFile(records::kAttendanceFileName);
  press(key::Enter);  // Amy
  press(key::Enter);  // her father
  {
    // Leaves room for ten bytes more than the file holds, too few for another visit. The block
    // confines the limit to the command, and the file must come out byte for byte as it was.
    const testing_support::FileSizeLimit full(before.size() + 10);
    EXPECT_TRUE(runOut([&] { attendance::RunSignInOut(state); }));
  }
  EXPECT_TRUE(shows("nothing was"));
  EXPECT_EQ(dir.readFile(records::kAttendanceFileName), before);
}

// BRELOATT.400 that cannot be looked at by the time a sign-in is written (a link that points
// to itself: every stat of it fails) is told in a box, and the door goes on.
TEST_F(DoorTest, AnAttendanceFileThatCannotBeLookedAtAtASignInIsToldInABox) {
  const std::filesystem::path file = dir.path() / records::kAttendanceFileName;
  press(key::Enter);  // Amy
  backend.pushHappening([&] {
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    std::filesystem::create_symlink(file.filename(), file);
  });
  press(key::Enter);  // her father
  EXPECT_TRUE(runOut([&] { attendance::RunSignInOut(state); }));
  EXPECT_TRUE(shows("BRELOATT.400 cannot be opened (Too many levels of symbolic"));
}

// The visits of a folder whose file cannot be read again once a change was written.
class UnreadableAfterAChange : public records::AttendanceStore {
 public:
  explicit UnreadableAfterAChange(const std::filesystem::path& dir) : file_(dir) {}
  platform::Outcome<records::AttendanceReading> read() override { return unread(file_.read()); }
  platform::Outcome<std::vector<records::Visit>> recent(
      const platform::CalendarDate& from) override {
    return unread(file_.recent(from));
  }
  platform::Outcome<std::vector<records::Visit>> changeVisits(
      const VisitsDecision& decide) override {
    auto written = file_.changeVisits(decide);
    changed_ = changed_ || written.ok();
    return written;
  }

 private:
  template <typename T>
  platform::Outcome<T> unread(platform::Outcome<T> reading) const {
    if (changed_) return platform::Failure{"BRELOATT.400 cannot be read (Input/output error)"};
    return reading;
  }
  records::AttendanceFile file_;
  bool changed_ = false;
};

struct KeeperOf : services::StoreKeeper {
  KeeperOf(records::AttendanceStore& visits, services::AppState& state)
      : StoreKeeper(std::make_unique<store::FolderStore>(state.dir,
                                                         store::FolderStore::Keeping::ChildRecords),
                    state.ui),
        visits(visits) {}
  records::AttendanceStore& attendance(services::AppState&) override { return visits; }
  records::AttendanceStore& visits;
};

// A sign-in or sign-out that was stored is said to be, when the list cannot be read after it.
TEST_F(DoorTest, AStoredChangeIsSaidToBeKeptWhenTheListCannotBeReadAfterIt) {
  struct Case {
    bool signedIn;
    const char* said;
  };
  for (const Case& c :
       {Case{false, "The sign-in was stored"}, Case{true, "The sign-out was stored"}}) {
    SCOPED_TRACE(c.said);
    std::filesystem::remove(dir.path() / records::kAttendanceFileName);
    if (c.signedIn) {
      ASSERT_TRUE(records::SignIn(store, "Amy Smith", At(16, 7, 0), "Jane Smith", false).ok());
    }
    UnreadableAfterAChange failing(dir.path());
    state.keeper = std::make_unique<KeeperOf>(failing, state);
    press(key::Enter);  // Amy
    press(key::Enter);  // her father
    EXPECT_TRUE(runOut([&] { attendance::RunSignInOut(state); }));
    EXPECT_TRUE(shows(c.said));
    EXPECT_TRUE(shows("cannot be read"));
    const auto v = visits();
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].here(), !c.signedIn);
  }
}

TEST_F(DoorTest, WhoIsHereListsTheChildrenInAndPrintsThem) {
  ASSERT_TRUE(records::SignIn(store, "Amy Smith", At(16, 7, 55), "Jane Smith", false).ok());
  // Signed in the evening before and not signed out, so Cal still counts as here on the 16th. The
  // true marks Uncle Joe as not on the list, which the printout shows as an asterisk after his
  // name.
  ASSERT_TRUE(records::SignIn(store, "Cal Young", At(15, 22, 0), "Uncle Joe", true).ok());
  auto gone = records::SignIn(store, "Ben Jones", At(16, 7, 0), "Bob Jones", false);
  ASSERT_TRUE(records::SignOut(store, gone->id, At(16, 8, 0), "Bob Jones", false).ok());
  EXPECT_TRUE(runOut([&] { attendance::RunWhoIsHere(state); }));
  ExpectGolden("attendance/who_is_here.txt", ScreenGoldenText(backend.shown()));

  // F9 prints and Esc leaves the screen, so this call returns without runOut.
  press(key::F9);
  press(key::Esc);
  attendance::RunWhoIsHere(state);
  ASSERT_EQ(printer->jobs().size(), 1u);
  const std::string& job = printer->jobs()[0];
  EXPECT_NE(job.find("Sep 16, 1996 at 08:05: 2 children here"), std::string::npos) << job;
  EXPECT_NE(job.find("Amy Smith                  07:55"), std::string::npos) << job;
  EXPECT_NE(job.find("Uncle Joe *"), std::string::npos) << job;
  EXPECT_EQ(job.find("Ben Jones"), std::string::npos) << job;
}

TEST_F(DoorTest, TheSheetsPrintAChildsMonthAndOneDaysVisits) {
  auto amy = records::SignIn(store, "Amy Smith", At(2, 8, 0), "Jane Smith", false);
  ASSERT_TRUE(records::SignOut(store, amy->id, At(2, 16, 30), "Uncle Joe", true).ok());
  auto cal = records::SignIn(store, "Cal Young", At(16, 7, 45), "Rosa Diaz", false);
  ASSERT_TRUE(records::SignIn(store, "Amy Smith", At(16, 8, 0), "Bob Smith", false).ok());
  ASSERT_TRUE(records::SignOut(store, cal->id, At(16, 12, 0), "Rosa Diaz", false).ok());

  press(key::Enter);  // a child's month
  press(key::Enter);  // Amy
  press(key::F10);    // this month
  attendance::RunAttendanceSheet(state);
  press(key::Tab);  // the day's sheet
  press(key::Enter);
  press(key::F10);  // today
  attendance::RunAttendanceSheet(state);

  ASSERT_EQ(printer->jobs().size(), 2u);
  const std::string& month = printer->jobs()[0];
  EXPECT_NE(month.find("Child: Amy Smith     September 1996"), std::string::npos) << month;
  EXPECT_NE(month.find("09/02 08:00 16:30        8.50 *  Jane Smith             Uncle Joe\r\n"),
            std::string::npos)
      << month;
  EXPECT_NE(month.find("09/16 08:00 here                 Bob Smith"), std::string::npos) << month;
  EXPECT_NE(month.find("Total hours for the month: 8.50"), std::string::npos) << month;
  const std::string& day = printer->jobs()[1];
  EXPECT_NE(day.find("DAILY SIGN-IN SHEET"), std::string::npos) << day;
  EXPECT_NE(day.find("Cal Young            07:45 12:00        4.25    Rosa Diaz       Rosa Diaz"),
            std::string::npos)
      << day;
  EXPECT_NE(day.find("Amy Smith            08:00 here"), std::string::npos) << day;
  EXPECT_EQ(day.find("16:30"), std::string::npos) << day;
}

// A sheet of a later day (visits a clock set wrong recorded ahead) still shows that day.
TEST_F(DoorTest, ASheetOfALaterDayShowsThatDaysVisits) {
  const platform::CalendarDate later{1999, 12, 31};
  auto ahead = records::SignIn(store, "Cal Young", {later, 7 * 60 + 45}, "Rosa Diaz", false);
  ASSERT_TRUE(records::SignOut(store, ahead->id, {later, 12 * 60}, "Rosa Diaz", false).ok());
  press(key::Tab);  // the day's sheet
  press(key::Enter);
  type("12311999");
  press(key::F10);
  attendance::RunAttendanceSheet(state);
  ASSERT_EQ(printer->jobs().size(), 1u);
  const std::string& sheet = printer->jobs()[0];
  EXPECT_NE(sheet.find("Dec 31, 1999"), std::string::npos) << sheet;
  EXPECT_NE(sheet.find("Cal Young            07:45 12:00        4.25    Rosa Diaz"),
            std::string::npos)
      << sheet;
}

// A month typed short is refused like any other that is no month, and nothing is printed.
TEST_F(DoorTest, AMonthTypedShortIsRefused) {
  press(key::Enter);  // a child's month
  press(key::Enter);  // Amy
  type("1");
  press(key::F10);
  // The refusal keeps the command waiting for more keys, so the run ends by using them up and the
  // message is still on the screen.
  EXPECT_TRUE(runOut([&] { attendance::RunAttendanceSheet(state); }));
  EXPECT_TRUE(shows("Not A Real Date"));
  EXPECT_TRUE(printer->jobs().empty());
}

}  // namespace
}  // namespace attendance_test
