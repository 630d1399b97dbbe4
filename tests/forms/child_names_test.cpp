// A child's name is the key of its payment history: a name held already is asked about
// before it is stored, and a rename takes the history entries along in the same change, or
// changes nothing.
#include "services/child_names.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "platform/replace_together.h"
#include "records/attendance_file.h"
#include "records/ledger_file.h"
#include "records/payment_history.h"
#include "services/store_keeper.h"
#include "shell/commands.h"
#include "store/folder_store.h"
#include "tests/forms/forms_fixture.h"
#include "tests/support/fifo_watchdog.h"
#include "tests/support/file_size_limit.h"

namespace forms_test {
namespace {

constexpr std::int16_t kEdit = 301;
constexpr std::int16_t kAdd = 304;

records::ChildRecord Named(std::string_view name) {
  records::ChildRecord child = records::ChildRecord::NewChild();
  child.setPadded(records::child::childName, name);
  return child;
}

std::string EntryBytes(std::string_view name, std::uint8_t mark) {
  records::ChildRecord child = Named(name);
  child.slot(1)[0] = mark;  // tells the entries apart
  const records::HistoryRecord entry = records::HistoryRecord::Of(child, 1);
  return {entry.bytes().begin(), entry.bytes().end()};
}

class ChildNamesTest : public FormsTest {
 protected:
  ChildNamesTest() { dir.writeFile("BRELOINF.400", ""); }

  // Adds through the form, answering a same-name question with `answer` when one comes.
  void add(std::string_view name, std::optional<int> answer = std::nullopt) {
    type(name);
    press(key::Alt('S'));
    if (answer) press(*answer);
    shell::RunCommand(state, kAdd);
  }
  // Edits the only child: its name overwritten by `name`, stored with Alt+S.
  void rename(std::string_view name) {
    type(name);
    press(key::Alt('S'));
    shell::RunCommand(state, kEdit);
  }
  std::map<std::string, std::string> files() const {
    std::map<std::string, std::string> out;
    std::error_code ec;  // a link that loops is no plain file
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      out[entry.path().filename().string()] =
          entry.is_regular_file(ec) ? dir.readFile(entry.path().filename().string()) : "(folder)";
    return out;
  }
  std::string nameInFile(std::size_t k) const {
    return dir.readFile("BRELOINF.400").substr(k * records::kChildRecordSize + 1, 3);
  }
};

TEST_F(ChildNamesTest, ANameHeldAlreadyIsAskedAboutAndGoingBackStoresNothing) {
  add("Zoe");
  dir.writeFile("BRELOARC.400", testing_support::Bytes(Named("AMY")));
  dir.writeFile("BRELOPAY.400", EntryBytes("DAN", 1));
  const struct {
    const char* typed;
    const char* shown;
    const char* says;
  } cases[] = {
      {"zoe", "ZOE", "Another child is named \"ZOE\"."},
      {"amy", "AMY", "A child who left (in the archive) is named \"AMY\"."},
      {"dan", "DAN", "The payment history holds payments under the name \"DAN\"."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::uint32_t children = state.roster.count();
    type(c.typed);
    press(key::Alt('S'));
    EXPECT_TRUE(runOut([&] { shell::RunCommand(state, kAdd); }));
    EXPECT_NE(shownText().find(c.says), std::string::npos) << shownText();
    EXPECT_NE(shownText().find("Store anyway"), std::string::npos);
    // Going back (the button, Enter on it or Esc) shows the form with what was typed; Esc there
    // leaves.
    for (const int goBack : {key::Alt('G'), key::Esc, key::Enter}) {
      type(c.typed);
      press(key::Alt('S'));
      press(goBack);
      EXPECT_TRUE(runOut([&] { shell::RunCommand(state, kAdd); }));
      EXPECT_EQ(shownAt(17, 3, 3), c.shown);
      EXPECT_EQ(state.roster.count(), children);
    }
    add(c.typed, key::Alt('S'));  // stored all the same
  }
  EXPECT_EQ(state.roster.count(), 4u);
  EXPECT_EQ(dir.readFile("BRELOINF.400").size(), 4 * records::kChildRecordSize);
}

TEST_F(ChildNamesTest, TheQuestionBox) {
  add("Zoe");
  type("zoe");
  press(key::Alt('S'));
  EXPECT_TRUE(runOut([&] { shell::RunCommand(state, kAdd); }));
  testing_support::ExpectGolden("forms/same_name_question.txt", shownGolden());
}

// A name that cannot be checked is asked about too, with the reason.
TEST_F(ChildNamesTest, ANameThatCannotBeCheckedIsAskedAbout) {
  dir.writeFile("BRELOARC.400", "short");
  type("Zoe");
  press(key::Alt('S'));
  EXPECT_TRUE(runOut([&] { shell::RunCommand(state, kAdd); }));
  EXPECT_NE(shownText().find("could not be checked against the archive"), std::string::npos)
      << shownText();
  add("Zoe", key::Alt('S'));
  EXPECT_EQ(nameInFile(0), "ZOE");
}

// A FIFO where the archive should be is not waited on: the question says what it is.
TEST_F(ChildNamesTest, AFifoForTheArchiveIsNamedInTheQuestion) {
  testing_support::MakeFifo(dir.path() / "BRELOARC.400");
  type("Zoe");
  press(key::Alt('S'));
  testing_support::FifoWatchdog watchdog(dir.path() / "BRELOARC.400");
  EXPECT_TRUE(runOut([&] { shell::RunCommand(state, kAdd); }));
  EXPECT_FALSE(watchdog.stop()) << "the archive was waited on";
  EXPECT_NE(shownText().find("BRELOARC.400 is a FIFO"), std::string::npos) << shownText();
}

TEST_F(ChildNamesTest, ARenameTakesTheChildsHistoryEntriesInOneChange) {
  add("Amy");
  dir.writeFile("BRELOPAY.400", EntryBytes("AMY", 1) + EntryBytes("BOB", 2) + EntryBytes("AMY", 3));
  rename("Ann");
  EXPECT_EQ(nameInFile(0), "ANN");
  EXPECT_EQ(dir.readFile("BRELOPAY.400"),
            EntryBytes("ANN", 1) + EntryBytes("BOB", 2) + EntryBytes("ANN", 3));
  EXPECT_EQ(files().size(), 2u) << "no journal or staged file is left";
  // The file stays open on what the folder holds: the next save goes on from there.
  rename("Abe");
  EXPECT_EQ(nameInFile(0), "ABE");
  EXPECT_EQ(dir.readFile("BRELOPAY.400"),
            EntryBytes("ABE", 1) + EntryBytes("BOB", 2) + EntryBytes("ABE", 3));
}

// The child's family and entries follow the rename in the same change; a child in no family
// without entries leaves both files as they were.
TEST_F(ChildNamesTest, ARenameTakesTheChildsFamilyAndEntriesInOneChange) {
  add("Cal");
  records::LedgerFile accounts(dir.path());
  ledger::Entry opening;
  opening.number = ledger::Entry::kNew;
  opening.date = {1996, 9, 2};
  opening.kind = ledger::EntryKind::Opening;
  opening.amount = ledger::Money::Cents(7313);
  opening.madeAt = {1996, 9, 2, 9, 0, 0};
  const auto made = [&](records::LedgerChange change) {
    ASSERT_TRUE(accounts.change(
        [&](const ledger::Ledger&) { return platform::Outcome<records::LedgerChange>(change); }));
  };
  ledger::Entry bobs = opening, amys = opening;
  bobs.child = "BOB";
  made({{}, std::vector<ledger::Family>{{"SMITH", {"BOB"}}}});
  made({{bobs}, {}});
  const auto before = files();
  rename("Amy");
  auto now = files();
  EXPECT_EQ(now["BRELOLED.400"], before.at("BRELOLED.400")) << "the child has no entries";
  EXPECT_EQ(now["BRELOFAM.400"], before.at("BRELOFAM.400")) << "the child has no family";

  amys.child = "AMY";
  made({{}, std::vector<ledger::Family>{{"SMITH", {"BOB", "AMY"}}}});
  made({{amys}, {}});
  rename("Ann");
  EXPECT_EQ(nameInFile(0), "ANN");
  const auto after = records::LedgerFile(dir.path()).read();
  ASSERT_TRUE(after) << after.message();
  ASSERT_EQ(after->families.size(), 1u);
  EXPECT_EQ(after->families[0].children, (std::vector<std::string>{"BOB", "ANN"}));
  ASSERT_EQ(after->entries.size(), 2u);
  EXPECT_EQ(after->entries[0].child, "BOB");
  EXPECT_EQ(after->entries[1].child, "ANN");
  EXPECT_EQ(after->entries[1].amount, ledger::Money::Cents(7313));
  EXPECT_EQ(files().size(), 3u) << "no journal or staged file is left";
}

// Two children of one name: the history cannot tell whose its entries are, so renaming one
// leaves them under the name the other keeps.
TEST_F(ChildNamesTest, EntriesOfANameAnotherChildKeepsStayWithThatName) {
  add("Amy");
  add("Amy", key::Alt('S'));
  dir.writeFile("BRELOPAY.400", EntryBytes("AMY", 1));
  press(key::Enter);  // the picker's first
  type("Ann");
  press(key::Alt('S'));
  shell::RunCommand(state, kEdit);
  EXPECT_EQ(nameInFile(0), "ANN");
  EXPECT_EQ(nameInFile(1), "AMY");
  EXPECT_EQ(dir.readFile("BRELOPAY.400"), EntryBytes("AMY", 1));
}

// The visits, kept under the child's name, are renamed with the child; those of a name
// another child keeps cannot be told apart and stay with it.
TEST_F(ChildNamesTest, ARenameTakesTheVisitsAlongUnlessAnotherChildKeepsTheName) {
  add("Amy");
  records::AttendanceFile visits(dir.path());
  const records::Moment morning{{1996, 9, 16}, 8 * 60};
  ASSERT_TRUE(records::SignIn(visits, "AMY", morning, "MOTHER", false));
  rename("Ann");
  const auto renamed = visits.read();
  ASSERT_TRUE(renamed) << renamed.message();
  ASSERT_EQ(renamed->visits.size(), 1u);
  EXPECT_EQ(renamed->visits[0].childName, "ANN");

  add("Ann", key::Alt('S'));
  press(key::Enter);  // the picker's first
  type("Bea");
  press(key::Alt('S'));
  shell::RunCommand(state, kEdit);
  EXPECT_EQ(visits.read()->visits[0].childName, "ANN");
}

// Visits that cannot be written once the rename is decided (a full disk) leave it waiting in
// its journal, as a box says; the next save or command finishes it, the visits included.
TEST_F(ChildNamesTest, ARenameWhoseVisitsCannotBeWrittenIsFinishedBeforeTheNextCommand) {
  const struct {
    const char* name;
    std::function<void()> next;
  } cases[] = {
      {"a save", [&] { add("Bob"); }},
      {"who is here", [&] { EXPECT_TRUE(runOut([&] { shell::RunCommand(state, 602); })); }},
  };
  records::AttendanceFile visits(dir.path());
  const auto names = [&] {
    std::set<std::string> seen;
    const auto reading = records::AttendanceFile(dir.path()).read();
    EXPECT_TRUE(reading) << reading.message();
    if (reading)
      for (const records::Visit& v : reading->visits) seen.insert(v.childName);
    return seen;
  };
  add("Amy");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // More bytes of visits than the child file holds, so that only their change meets the
    // limit.
    for (int k = 0; k < 50; ++k) {
      const platform::CalendarDate day{1996, 9 + k / 25, 1 + k % 25};
      const auto in = records::SignIn(visits, "AMY", {day, 8 * 60}, "MOTHER", false);
      ASSERT_TRUE(in) << in.message();
      ASSERT_TRUE(records::SignOut(visits, in->id, {day, 16 * 60}, "MOTHER", false));
    }
    {
      const testing_support::FileSizeLimit full(dir.readFile("BRELOATT.400").size() + 10);
      if (state.roster.count() > 1) press(key::Enter);  // the picker's first
      type("Ann");
      press(key::Alt('S'));
      EXPECT_TRUE(runOut([&] { shell::RunCommand(state, kEdit); }));
    }
    EXPECT_NE(shownText().find("The rename of the child is not finished"), std::string::npos)
        << shownText();
    EXPECT_EQ(nameInFile(0), "ANN");
    EXPECT_EQ(names(), std::set<std::string>{"AMY"});
    EXPECT_TRUE(std::filesystem::exists(dir.path() / platform::kJournalFileName));

    c.next();
    EXPECT_EQ(names(), std::set<std::string>{"ANN"});
    EXPECT_FALSE(std::filesystem::exists(dir.path() / platform::kJournalFileName));
    EXPECT_EQ(nameInFile(0), "ANN");
    std::filesystem::remove(dir.path() / records::kAttendanceFileName);
    state.roster.goTo(1);
    state.roster.fetchCurrent(state.currentChild);
    const records::ChildRecord ann = state.currentChild;
    state.currentChild.setPadded(records::child::childName, "AMY");
    ASSERT_TRUE(state.keeper->storeEdited(state, ann));  // back to AMY for the next case
  }
}

// Renaming a history's name to one the history holds asks too; the child's own do not count.
TEST_F(ChildNamesTest, ARenameToANameTheHistoryHoldsIsAsked) {
  add("Amy");
  dir.writeFile("BRELOPAY.400", EntryBytes("AMY", 1) + EntryBytes("DAN", 2));
  type("Dan");
  press(key::Alt('S'));
  press(key::Alt('G'));
  press(key::Esc);
  shell::RunCommand(state, kEdit);
  EXPECT_EQ(nameInFile(0), "AMY");
  EXPECT_EQ(dir.readFile("BRELOPAY.400"), EntryBytes("AMY", 1) + EntryBytes("DAN", 2));
}

TEST_F(ChildNamesTest, ARenameThatCannotRewriteTheHistoryChangesNothing) {
  const struct {
    const char* name;
    std::function<void(const std::filesystem::path&)> harm;
    const char* says;
  } cases[] = {
      {"damaged history",
       [](const auto& d) {
         std::filesystem::resize_file(d / "BRELOPAY.400", records::kHistoryRecordSize * 2 - 1);
       },
       "105-byte records"},
      {"history cannot be written",
       [](const auto& d) { std::filesystem::create_directory(d / ".BRELOPAY.400.xfer"); },
       "File exists"},
      {"read-only history", [](const auto& d) { ::chmod((d / "BRELOPAY.400").c_str(), 0400); },
       "BRELOPAY.400 is read-only"},
      {"read-only child file", [](const auto& d) { ::chmod((d / "BRELOINF.400").c_str(), 0400); },
       "BRELOINF.400 is read-only"},
      {"attendance file cannot be opened",
       [](const auto& d) { std::filesystem::create_directory(d / "BRELOATT.400"); },
       "(Is a directory). Nothing was changed."},
      {"attendance file that cannot be looked at",
       [](const auto& d) { std::filesystem::create_symlink("BRELOATT.400", d / "BRELOATT.400"); },
       "(Too many levels of symbolic links). Nothing was"},
  };
  add("Amy");
  const records::ChildRecord amy = state.roster.at(1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dir.writeFile("BRELOPAY.400", EntryBytes("AMY", 1) + EntryBytes("AMY", 2));
    c.harm(dir.path());
    const auto before = files();
    type("Ann");
    press(key::Alt('S'));
    EXPECT_TRUE(runOut([&] { shell::RunCommand(state, kEdit); }));
    EXPECT_NE(shownText().find("The child could not be renamed"), std::string::npos) << shownText();
    EXPECT_NE(shownText().find(c.says), std::string::npos) << shownText();
    EXPECT_EQ(files(), before);
    EXPECT_EQ(state.roster.at(1), amy);
    EXPECT_EQ(state.currentChild, amy);
    std::filesystem::remove(dir.path() / ".BRELOPAY.400.xfer");
    std::filesystem::remove(dir.path() / "BRELOATT.400");
    ::chmod((dir.path() / "BRELOPAY.400").c_str(), 0600);
    ::chmod((dir.path() / "BRELOINF.400").c_str(), 0600);
  }
}

// A rename that fails once the change is decided (the journal is in place) is carried
// out again at once: whichever rename failed, both files end up renamed.
TEST_F(ChildNamesTest, ARenameThatFailsPartWayIsFinishedAtOnce) {
  add("Amy");
  for (int failing = 1; failing <= 2; ++failing) {
    SCOPED_TRACE(failing);
    dir.writeFile("BRELOPAY.400", EntryBytes("AMY", 1));
    state.roster.fetchCurrent(state.currentChild);
    const records::ChildRecord previous = state.currentChild;
    state.currentChild.setPadded(records::child::childName, "ANN");
    int renames = 0;
    const platform::ChangeSteps steps{[&](const auto& from, const auto& to) {
      if (++renames == failing) return EIO;
      return platform::SystemSteps().rename(from, to);
    }};
    state.keeper = std::make_unique<services::StoreKeeper>(
        std::make_unique<store::FolderStore>(dir.path(), store::FolderStore::Keeping::ChildRecords,
                                             steps),
        ui);
    readChildren();
    state.roster.fetchCurrent(state.currentChild);
    state.currentChild.setPadded(records::child::childName, "ANN");
    EXPECT_TRUE(state.keeper->storeEdited(state, previous));
    EXPECT_EQ(renames, failing);
    EXPECT_EQ(dir.readFile("BRELOPAY.400"), EntryBytes("ANN", 1));
    EXPECT_EQ(nameInFile(0), "ANN");
    EXPECT_EQ(files().size(), 2u);
    startAgain();  // back to AMY for the next case
    state.roster.fetchCurrent(state.currentChild);
    const records::ChildRecord ann = state.currentChild;
    state.currentChild = previous;
    ASSERT_TRUE(state.keeper->storeEdited(state, ann));
  }
}

// A change whose renames kept failing waits in its journal; the next save of the child file
// carries it out first, so that it cannot later put its older child file over that save.
TEST_F(ChildNamesTest, AChangeLeftUnfinishedIsCarriedOutBeforeTheNextSave) {
  add("Amy");
  dir.writeFile(".BRELOINF.400.xfer", testing_support::Bytes(Named("OLD")));
  dir.writeFile(".BRELOPAY.400.xfer", EntryBytes("AMY", 1));
  dir.writeFile("BRELO4.JNL",
                "BRELO4 change\nreplace\t.BRELOINF.400.xfer\tBRELOINF.400\n"
                "replace\t.BRELOPAY.400.xfer\tBRELOPAY.400\nend\n");
  add("Bob");
  EXPECT_EQ(nameInFile(0), "AMY");
  EXPECT_EQ(nameInFile(1), "BOB");
  EXPECT_EQ(dir.readFile("BRELOPAY.400"), EntryBytes("AMY", 1));
  EXPECT_EQ(files().size(), 2u);
}

}  // namespace
}  // namespace forms_test
