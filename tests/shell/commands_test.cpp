#include "shell/commands.h"

#include <gtest/gtest.h>

#include <optional>

#include "kit/headless.h"
#include "kit/keys.h"
#include "services/colours.h"
#include "services/services.h"
#include "tests/support/shell_fixture.h"

namespace {

using services::Attr;
using services::Role;
using shell_testing::ShellFixture;

TEST(Commands, UnknownCodesLeaveEverythingAsItWas) {
  for (std::int16_t code : {0, 1, 103, 9998, -1}) {
    ShellFixture f;
    services::DrawFrame(f.ui);
    f.ui.screen().write(5, 5, "work", 0x4E);
    const std::string before = f.ui.screen().attrDump() + f.ui.screen().textDump();
    shell::RunCommand(f.state, code);
    EXPECT_EQ(f.ui.screen().attrDump() + f.ui.screen().textDump(), before) << code;
    EXPECT_EQ(f.backend.presents(), 0) << code;
  }
}

TEST(Commands, ClearScreenBlanksTheWorkArea) {
  ShellFixture f;
  services::DrawFrame(f.ui);
  f.ui.screen().write(5, 5, "work", 0x4E);
  shell::RunCommand(f.state, 101);
  EXPECT_EQ(f.ui.screen().at(5, 5), (kit::Cell{' ', Attr(f.ui, Role::WorkArea)}));
  EXPECT_EQ(f.ui.screen().at(5, 24), (kit::Cell{219, Attr(f.ui, Role::Background)}));
}

TEST(Commands, AboutBoxThenTheFrameAndClockComeBack) {
  ShellFixture f;
  f.backend.push(kit::key::Enter);
  shell::RunCommand(f.state, 100);
  EXPECT_EQ(f.ui.screen().at(1, 1), (kit::Cell{177, Attr(f.ui, Role::Bar)}));
  EXPECT_EQ(f.ui.screen().at(20, 5), (kit::Cell{219, Attr(f.ui, Role::Background)}));
  // The title screen was shown without the clock on it.
  EXPECT_EQ(f.backend.shown().at(79, 1), (kit::Cell{' ', Attr(f.ui, Role::AboutBackground)}));
  f.backend.push(kit::key::Esc);
  f.ui.readKey();
  EXPECT_EQ(f.ui.screen().at(79, 1).ch, '.') << "the clock is back";
}

// What each command leaves once it has run on a marked frame: the frame drawn again, the
// work area cleared, or what it left. Every row of the command table must be here. Each command is
// ended at once: no children, Esc for any window, Enter for the about box.
TEST(Commands, EachRowLeavesWhatItsAfterwardsColumnSays) {
  kit::HeadlessBackend backend;
  kit::Ui reference(backend);
  services::DrawFrame(reference);
  const kit::Screen framed = reference.screen();
  services::ClearWorkArea(reference);
  const kit::Screen cleared = reference.screen();
  const kit::Cell mark{'X', 0x4E};
  struct Left {
    std::int16_t code;
    bool frameDrawn;
    std::optional<kit::Cell> workArea;  // none: whatever the command left there
  };
  const Left rows[] = {
      {100, true, framed.at(5, 5)},    // about box
      {101, false, cleared.at(5, 5)},  // clear screen
      {102, false, cleared.at(5, 5)},  // printer driver
      {301, false, std::nullopt},      // edit child
      {302, false, cleared.at(5, 5)},  // provider form
      {304, false, std::nullopt},      // add child
      {307, false, cleared.at(5, 5)},  // notes
      {501, false, mark},              // child list
      {502, true, framed.at(5, 5)},    // invoice
      {503, false, std::nullopt},      // payment history
      {504, false, std::nullopt},      // information sheet
      {505, false, std::nullopt},      // reprint an invoice
      {601, true, framed.at(5, 5)},    // sign in / out
      {602, true, framed.at(5, 5)},    // who is here
      {603, true, framed.at(5, 5)},    // attendance sheet
      {604, true, framed.at(5, 5)},    // correct a visit
      {701, true, framed.at(5, 5)},    // receive a payment
      {702, true, framed.at(5, 5)},    // account
      {704, true, framed.at(5, 5)},    // families
      {705, true, framed.at(5, 5)},    // ageing
  };
  for (const shell::Command& command : shell::CommandTable()) {
    SCOPED_TRACE(command.code);
    const Left* want = nullptr;
    for (const Left& row : rows)
      if (row.code == command.code) want = &row;
    ASSERT_NE(want, nullptr) << "a command this test does not know";
    ShellFixture f;
    f.installDistribution();
    kit::Screen& screen = f.ui.screen();
    services::DrawFrame(f.ui);
    screen.put(1, 1, mark.ch, mark.attr);  // on the frame's top bar
    screen.put(5, 5, mark.ch, mark.attr);  // in the work area
    for (int i = 0; i < 3; ++i) f.backend.push(kit::key::Esc);
    f.backend.push(kit::key::Enter);  // the about box waits for Enter alone
    shell::RunCommand(f.state, command.code);
    EXPECT_EQ(screen.at(1, 1), want->frameDrawn ? framed.at(1, 1) : mark);
    if (want->workArea) {
      EXPECT_EQ(screen.at(5, 5), *want->workArea);
    }
  }
}

// Every command that asks for a child does nothing with no children but show message 1.
TEST(Commands, ChildCommandsWithoutChildrenShowMessageOne) {
  for (std::int16_t code : {301, 503, 504}) {
    ShellFixture f;
    services::DrawFrame(f.ui);
    f.backend.push(kit::key::Enter);
    shell::RunCommand(f.state, code);
    EXPECT_EQ(f.backend.bells(), 1) << code;
    EXPECT_EQ(f.backend.pending(), 0u) << code;
    EXPECT_EQ(f.backend.shown().textDump().find("ERROR-ERROR-ERROR-ERROR") != std::string::npos,
              true)
        << code;
  }
}

}  // namespace

namespace {

std::string StoredName(const records::ChildRecord& child) {
  std::string name = child.get(records::child::childName);
  return name.substr(0, name.find_last_not_of(' ') + 1);
}

void TypeNameAndFinish(kit::HeadlessBackend& backend, const std::string& name) {
  backend.pushText(name);
  backend.push(kit::key::F10);
}

TEST(Commands, AddedChildrenAreSortedByNameAndSaved) {
  ShellFixture f;
  f.dir.writeFile("BRELOINF.400", "");
  for (const char* name : {"Zoe", "adam", "Bob"}) {
    TypeNameAndFinish(f.backend, name);
    shell::RunCommand(f.state, 304);
  }
  ASSERT_EQ(f.state.roster.count(), 3u);
  const std::string file = f.dir.readFile("BRELOINF.400");
  ASSERT_EQ(file.size(), 3 * records::kChildRecordSize);
  const char* order[] = {"Bob", "Zoe", "adam"};
  for (std::uint32_t i = 1; i <= 3; ++i) {
    EXPECT_EQ(StoredName(f.state.roster.at(i)), order[i - 1]);
    EXPECT_EQ(file.substr((i - 1) * records::kChildRecordSize, records::kChildRecordSize),
              shell_testing::Bytes(f.state.roster.at(i)));
  }
}

TEST(Commands, EscapedAddStoresNothing) {
  ShellFixture f;
  f.dir.writeFile("BRELOINF.400", "");
  f.backend.pushText("Zoe");
  f.backend.push(kit::key::Esc);
  shell::RunCommand(f.state, 304);
  EXPECT_EQ(f.state.roster.count(), 0u);
  EXPECT_EQ(f.dir.readFile("BRELOINF.400"), "");
}

// With one child the edit form opens at once; Esc keeps the file, F10 rewrites it.
TEST(Commands, EditOfTheOnlyChild) {
  for (int key : {kit::key::Esc, kit::key::F10}) {
    ShellFixture f;
    const std::string old = shell_testing::Bytes(shell_testing::Child("Zoe"));
    f.dir.writeFile("BRELOINF.400", old);
    f.readChildren();
    f.ui.setLastKey(kit::key::Enter);
    f.backend.push(key);
    shell::RunCommand(f.state, 301);
    if (key == kit::key::Esc) {
      EXPECT_EQ(f.dir.readFile("BRELOINF.400"), old);
    } else {
      EXPECT_EQ(f.dir.readFile("BRELOINF.400"), shell_testing::Bytes(f.state.roster.at(1)));
      EXPECT_EQ(StoredName(f.state.roster.at(1)), "Zoe");
    }
  }
}

}  // namespace
