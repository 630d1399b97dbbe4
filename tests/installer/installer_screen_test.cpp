/*
 * Drives the whole installer through a headless backend: a test queues keys or clicks, Run() plays
 * them, and the resulting screen and home folder are examined. A script may end before the
 * installer does, which leaves the screen as the last key made it. Full layouts are compared with
 * golden files and single messages with Row(). Input must be queued before Run(), and a second
 * Run() starts the installer again on the same machine.
 */
#include <gtest/gtest.h>

#include "installer/colours.h"
#include "installer/run_installer.h"
#include "kit/headless.h"
#include "kit/keys.h"
#include "tests/installer/medium_fixture.h"
#include "tests/support/golden.h"

namespace installer {
namespace {

using installer_test::HeldLock;
using installer_test::Machine;
namespace key = kit::key;

// Runs the installer on the scripted keys. When the script runs out the run stops there,
// so the screen shows the state the keys led to.
class InstallerScreenTest : public ::testing::Test {
 protected:
  kit::HeadlessBackend backend;
  kit::Ui ui{backend};
  Machine machine;
  // Initialised from machine, so it must be declared after it. It is a changeable copy, which lets
  // a test point drive A: elsewhere.
  Drives drives = machine.drives();

  InstallerScreenTest() { machine.LayOutMedium(); }

  // True when the run reached its end (the exit code 0).
  bool Run() {
    // A script that runs out surfaces as the ScriptEnded exception, so false usually means that
    // the installer was still waiting for input, not that it failed.
    try {
      return RunInstaller(ui, drives, machine.medium()) == 0;
    } catch (const kit::ScriptEnded&) {
      return false;
    }
  }
  // Columns count from 1 and both ends are included, so Row(19, 5, 46) yields 42 characters.
  std::string Row(int row, int from = 1, int to = kit::kColumns) const {
    std::string text;
    for (int col = from; col <= to; ++col) text += static_cast<char>(ui.screen().at(col, row).ch);
    return text;
  }
  // Eight backspaces match the eight characters of C:\BRELO, the destination used when the field
  // is left alone.
  void EraseField() {
    for (int i = 0; i < 8; ++i) backend.push(key::Backspace);
  }
  bool HomeIsEmpty() const { return std::filesystem::is_empty(machine.home()); }
};

TEST_F(InstallerScreenTest, WelcomePanelWithTheDestinationField) {
  EXPECT_FALSE(Run());
  testing_support::ExpectGolden("installer/welcome_panel.txt",
                                testing_support::ScreenGoldenText(ui.screen()));
}

TEST_F(InstallerScreenTest, TheFieldTakesTwentyCapitalsAndNoMore) {
  EraseField();
  backend.pushText("~/daycare/abcdefghijklmnopq");
  EXPECT_FALSE(Run());
  // The ten characters of ~/DAYCARE/ leave room for ten letters, A to J, in columns 45 to 64. K
  // would be the twenty-first, in column 65.
  EXPECT_EQ(Row(19, 45, 64), "~/DAYCARE/ABCDEFGHIJ");
  EXPECT_NE(ui.screen().at(65, 19).ch, 'K');
}

TEST_F(InstallerScreenTest, TabAndShiftTabMoveBetweenFieldAndButton) {
  backend.push(key::Tab);
  EXPECT_FALSE(Run());
  // Kept by value, because the next Run() redraws the screen it was read from.
  const std::uint8_t focused = ui.screen().at(70, 20).attr;
  EXPECT_EQ(focused, ui.look().buttons[0]);

  backend.push(key::Tab);
  backend.push(key::ShiftTab);
  // The installer starts afresh with the field focused, so Tab and Shift+Tab should bring the
  // cursor back to row 19.
  EXPECT_FALSE(Run());
  EXPECT_EQ(ui.screen().cursorRow(), 19);
  EXPECT_NE(ui.screen().at(70, 20).attr, focused);
  EXPECT_TRUE(HomeIsEmpty());
}

TEST_F(InstallerScreenTest, InstallTypedInLowerCaseMakesTheDirectoryInCapitals) {
  EraseField();
  backend.pushText("c:\\daycare");
  backend.push(key::Tab);
  backend.push(key::Enter);
  // The first Enter presses the button, and this one answers the closing line. Without it the
  // script would end early and Run() would return false.
  backend.push(key::Enter);
  EXPECT_TRUE(Run());
  EXPECT_TRUE(std::filesystem::exists(machine.home() / "DAYCARE" / "Brelo4.Exe"));
  EXPECT_EQ(ui.screen().textDump(), kit::Screen().textDump());  // cleared at the end
}

TEST_F(InstallerScreenTest, AClickOnTheButtonInstalls) {
  backend.pushClick(key::LeftClick, 71, 20);
  // The installation is done, but no Enter follows to leave the closing screen, hence false.
  EXPECT_FALSE(Run());
  EXPECT_TRUE(std::filesystem::exists(machine.home() / "BRELO" / "Brelo4.Exe"));
}

TEST_F(InstallerScreenTest, EscCopiesNothingAndRedrawsThePanel) {
  EraseField();
  backend.pushText("XYZ");
  backend.push(key::Esc);
  backend.pushText("ab");  // echoed while the closing line waits for Enter
  EXPECT_FALSE(Run());
  EXPECT_TRUE(HomeIsEmpty());
  testing_support::ExpectGolden("installer/escaped.txt",
                                testing_support::ScreenGoldenText(ui.screen()));
}

TEST_F(InstallerScreenTest, F10CopiesNothing) {
  backend.push(key::F10);
  backend.push(key::Enter);
  EXPECT_TRUE(Run());
  EXPECT_TRUE(HomeIsEmpty());
}

// Whichever key leaves the form without installing, the closing line says so and nothing
// above it claims otherwise.
TEST_F(InstallerScreenTest, LeavingTheFormSaysNothingWasInstalled) {
  for (const int leave : {key::Esc, key::F10}) {
    backend.push(leave);
    EXPECT_FALSE(Run()) << leave;
    EXPECT_EQ(Row(19, 5, 46), "Nothing Was Installed. Press Enter To Exit") << leave;
    // The search leaves out the first letter so that it finds both Install and install.
    EXPECT_EQ(Row(18).find("nstall"), std::string::npos) << leave;
  }
}

TEST_F(InstallerScreenTest, TheClosingScreenListsWhatWasNotCopied) {
  std::filesystem::remove(machine.medium() / "Xfer4.Exe");
  std::filesystem::remove(machine.medium() / "PrintLst.400");
  std::filesystem::create_directories(machine.home() / "brelo");
  // Differs in case from the listed Breloinf.400, but still counts as the user's existing file and
  // is kept. With two sources missing and a link in the way of the manual, seven of the eleven
  // files are copied.
  Machine::Write(machine.home() / "brelo" / "BRELOINF.400", "the children");
  std::filesystem::create_symlink(machine.build() / "planted",
                                  machine.home() / "brelo" / "brelo4.txt");
  backend.push(key::Tab);
  backend.push(key::Enter);
  // Typed after the installation, so it lands on the closing line and becomes part of the golden
  // screen.
  backend.pushText("ok");
  EXPECT_FALSE(Run());
  testing_support::ExpectGolden("installer/closing_with_failures.txt",
                                testing_support::ScreenGoldenText(ui.screen()));
  EXPECT_EQ(Machine::Read(machine.home() / "brelo" / "BRELOINF.400"), "the children");
  EXPECT_FALSE(std::filesystem::exists(machine.build() / "planted"));
}

TEST_F(InstallerScreenTest, ADriveThatNamesNothingIsReported) {
  EraseField();
  backend.pushText("D:\\DAYCARE");
  backend.push(key::Tab);
  backend.push(key::Enter);
  EXPECT_FALSE(Run());
  EXPECT_EQ(Row(4, 5, 54), "Cannot make D:\\DAYCARE: drive D: is not available.");
  // The files are listed as well, each with its own reason, below the line about the directory.
  EXPECT_NE(Row(5).find("Brelo4.Exe     not copied: cannot be created"), std::string::npos);
  EXPECT_EQ(Row(19, 5, 46), "Nothing Was Installed. Press Enter To Exit");
}

TEST_F(InstallerScreenTest, AFolderThatIsNoMediumSaysWhereTheMediumIsAndInstallsNothing) {
  // The build folder exists but holds no file of the copy list. RunInstaller still receives the
  // real medium folder as a separate argument, and that is the one the notice has to name.
  drives.a = machine.build();
  backend.push(key::Tab);
  backend.push(key::Enter);
  EXPECT_FALSE(Run());
  // The notice spans two rows, and the temporary path varies in length, so the rows are joined and
  // only the fixed opening and the folder's last name are looked for.
  const std::string notice = Row(12, 4, 77) + Row(13, 4, 77);
  EXPECT_NE(notice.find("This folder is not an installation medium: run INSTALL from"),
            std::string::npos)
      << notice;
  EXPECT_NE(notice.find(machine.medium().filename().string() + "."), std::string::npos) << notice;
  EXPECT_EQ(ui.screen().at(4, 12).attr, installer::Attr(ui, installer::Role::Notice));
  EXPECT_EQ(Row(19, 5, 46), "Nothing Was Installed. Press Enter To Exit");
  EXPECT_TRUE(HomeIsEmpty());
}

TEST_F(InstallerScreenTest, AProgramRunningInTheDestinationIsNamedAndNothingIsReplaced) {
  std::filesystem::create_directories(machine.home() / "BRELO");
  // Stands in for the installed program; its content differs from the medium's, so a replacement
  // would show.
  Machine::Write(machine.home() / "BRELO" / "Brelo4.Exe", "running program", 0755);
  // Lives until the test returns, so the lock is held throughout Run().
  const HeldLock running(machine.home() / "BRELO");
  backend.push(key::Tab);
  backend.push(key::Enter);
  EXPECT_FALSE(Run());
  EXPECT_EQ(Row(4, 5, 58), "BRELO 4 is running in C:\\BRELO, so nothing was copied.");
  EXPECT_EQ(Row(5, 5, 54), "Leave the program there first, then install again.");
  EXPECT_EQ(Row(19, 5, 46), "Nothing Was Installed. Press Enter To Exit");
  EXPECT_EQ(Machine::Read(machine.home() / "BRELO" / "Brelo4.Exe"), "running program");
  // The manual was not there before, so its absence shows that new files are held back too, not
  // just replacements.
  EXPECT_FALSE(std::filesystem::exists(machine.home() / "BRELO" / "Brelo4.txt"));
}

}  // namespace
}  // namespace installer
