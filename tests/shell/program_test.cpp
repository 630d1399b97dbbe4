/*
 * Runs the whole program through shell::RunProgram against scripted keys, a fixed clock and a
 * fresh folder per fixture, then checks the files, the screen and the way the run ended. A test
 * writes its files and queues its keys before the call, because the run consumes both. The run
 * ends in one of three ways: a ProgramEnd is returned, a RunError is thrown for a file that cannot
 * be used, or kit::ScriptEnded is thrown when the program waits for a key and none is left. Tests
 * that expect ScriptEnded use it to stop on a certain screen and look at backend.shown().
 */
#include "shell/program.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>

#include "kit/keys.h"
#include "platform/run_error.h"
#include "services/colours.h"
#include "tests/support/fifo_watchdog.h"
#include "tests/support/shell_fixture.h"

namespace {

using shell_testing::Bytes;
using shell_testing::Child;
using shell_testing::ShellFixture;

namespace fs = std::filesystem;

// Whether this process holds a descriptor of the provider file of `dir`.
bool ProviderFileHeld(const fs::path& dir) {
  // The links under /proc/self/fd name resolved paths, so the folder is resolved too; a temporary
  // folder reached through a symlink would otherwise never match.
  const fs::path folder = fs::canonical(dir);
  for (const auto& fd : fs::directory_iterator("/proc/self/fd")) {
    // The overload with an error code keeps a link that cannot be read from throwing out of the
    // loop; such an entry is skipped below.
    std::error_code error;
    const fs::path target = fs::read_symlink(fd.path(), error);
    std::string name = target.filename().string();
    // The name is compared in capitals, so the file is found whatever case it was created in. The
    // cast matters because toupper is undefined for negative char values.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!error && target.parent_path() == folder && name == "MYINFO.400") return true;
  }
  return false;
}

// Rows count from 1: for row 3 the loop steps past two line ends. The row must exist, since a
// failed find gives npos, and npos + 1 wraps to 0, which would start again at the top. A last row
// without a line end still works, as substr stops at the end of the text.
std::string Row(const kit::Screen& screen, int row) {
  const std::string dump = screen.textDump();
  std::size_t start = 0;
  for (int r = 1; r < row; ++r) start = dump.find('\n', start) + 1;
  return dump.substr(start, dump.find('\n', start) - start);
}

// Gives 0 when the run returns normally, so a test expecting 100 or 103 fails on a run that ended
// well. Exceptions of other types pass through to the test.
int RunErrorCode(services::AppState& state) {
  try {
    shell::RunProgram(state);
  } catch (const platform::RunError& e) {
    return e.code();
  }
  return 0;
}

TEST(Program, FirstStartCreatesThreeEmptyDataFilesAndShowsTheMenu) {
  ShellFixture f;
  f.installDistribution();
  // No key was queued, so the first wait for one ends the script.
  EXPECT_THROW(shell::RunProgram(f.state), kit::ScriptEnded);  // waiting in the menu
  for (const char* name : {"BRELONOT.400", "BRELOINF.400", "MYINFO.400"}) {
    ASSERT_TRUE(fs::exists(f.dir.path() / name)) << name;
    EXPECT_EQ(fs::file_size(f.dir.path() / name), 0u) << name;
    // The mask leaves just the permission bits, which must be exactly 0600: nothing for group or
    // others.
    EXPECT_EQ(fs::status(f.dir.path() / name).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write)
        << name;
  }
  // The date and time looked for come from the fixture's clock, fixed at 1980-01-01 9:05:07.
  const std::string top = Row(f.backend.shown(), 1);
  for (const char* title : {"File", "Edit", "Billing", "Reports", "Jan 1, 1980", "9:05:07 a.m."})
    EXPECT_NE(top.find(title), std::string::npos) << title << " in " << top;
  EXPECT_EQ(f.state.roster.count(), 0u);
}

TEST(Program, EscOnTheMenuThenTheExitCommandEndsTheRun) {
  struct Case {
    const char* what;
    std::vector<int> keys;
  };
  const Case cases[] = {
      {"accelerator", {kit::key::Esc, kit::key::Alt('X')}},
      {"hot keys", {kit::key::Esc, 'f', 'x'}},
  };
  for (const Case& c : cases) {
    ShellFixture f;
    f.installDistribution();
    for (int key : c.keys) f.backend.push(key);
    // Had the exit command not been reached, the run would throw ScriptEnded here instead of
    // returning.
    const shell::ProgramEnd end = shell::RunProgram(f.state);
    EXPECT_EQ(end.exitCode, 0) << c.what;
    EXPECT_TRUE(end.message.empty()) << c.what;
    EXPECT_EQ(f.backend.pending(), 0u) << c.what;
    // Row compares characters alone, so the colour of the blanked screen is checked separately, on
    // its first cell.
    for (int row = 1; row <= kit::kRows; ++row)
      EXPECT_EQ(Row(f.ui.screen(), row), std::string(kit::kColumns, ' ')) << c.what << row;
    EXPECT_EQ(f.ui.screen().at(1, 1),
              (kit::Cell{' ', services::Attr(f.ui, services::Role::LeftAtExit)}))
        << c.what;
    EXPECT_EQ(f.ui.screen().cursorCol(), 1);
    EXPECT_EQ(f.ui.screen().cursorRow(), 1);
    EXPECT_EQ(f.ui.screen().cursorShape(), kit::CursorShape::Underline) << c.what;
    EXPECT_FALSE(ProviderFileHeld(f.dir.path()));
  }
}

TEST(Program, SecondStartReadsTheChildrenInNameOrderAndTheLastProviderRecord) {
  ShellFixture f;
  f.installDistribution();
  // The names are out of order on purpose. The expected order is Bob, Zoe, adam: capitals sort
  // before small letters, and roster positions count from 1.
  f.dir.writeFile("BRELOINF.400", Bytes(Child("Zoe")) + Bytes(Child("adam")) + Bytes(Child("Bob")));
  records::ProviderRecord first, last;
  first.setCut(records::provider::dayCareName, "Old");
  last.setCut(records::provider::dayCareName, "New");
  // Two records stand one after the other in the file; the run must take the second, "New".
  f.dir.writeFile("MYINFO.400", std::string(first.bytes().begin(), first.bytes().end()) +
                                    std::string(last.bytes().begin(), last.bytes().end()));
  f.dir.writeFile("BRELONOT.400", "");
  f.backend.push(kit::key::Alt('X'));
  EXPECT_EQ(shell::RunProgram(f.state).exitCode, 0);
  ASSERT_EQ(f.state.roster.count(), 3u);
  EXPECT_EQ(f.state.roster.at(1), Child("Bob"));
  EXPECT_EQ(f.state.roster.at(3), Child("adam"));
  EXPECT_EQ(f.state.provider, last);
  EXPECT_EQ(f.state.notes, records::NotesRecord{});
}

TEST(Program, MissingDriverFileEndsWithError103) {
  ShellFixture f;
  f.installDistribution();
  fs::remove(f.dir.path() / "CurrPrnt.400");
  EXPECT_EQ(RunErrorCode(f.state), 103);
  // No screen was presented, so the driver file is checked before the menu appears.
  EXPECT_EQ(f.backend.presents(), 0) << "ends before anything is shown";
}

// A FIFO or a device where a file should be is refused at once, as an unreadable file is,
// and stays what it is.
TEST(Program, AFifoOrDeviceForAFileEndsTheStartWithoutWaiting) {
  struct Case {
    const char* file;
    bool device;
    const char* says;
  };
  // The number and the step named differ by file: the notes and driver files give 103 at reading
  // or closing, the others 5 at opening.
  const Case cases[] = {
      {"BRELOINF.400", false, "Runtime error 5 at opening BRELOINF.400."},
      {"BRELOINF.400", true, "Runtime error 5 at opening BRELOINF.400."},
      {"MYINFO.400", false, "Runtime error 5 at opening MYINFO.400."},
      {"BRELONOT.400", false, "Runtime error 103 at reading BRELONOT.400."},
      {"CurrPrnt.400", false, "Runtime error 103 at closing CURRPRNT.400."},
      {"CurrPrnt.400", true, "Runtime error 103 at closing CURRPRNT.400."},
      {"BRELOARC.400", false, "Runtime error 5 at opening BRELOARC.400."},
      {"BRELOPAY.400", false, "Runtime error 5 at opening BRELOPAY.400."},
  };
  for (const Case& c : cases) {
    ShellFixture f;
    f.installDistribution();
    const fs::path path = f.dir.path() / c.file;
    // The distribution already wrote some of these files, and a symlink cannot be created over an
    // existing name. Removing a file that is absent does no harm.
    fs::remove(path);
    if (c.device) {
      fs::create_symlink("/dev/null", path);
    } else {
      testing_support::MakeFifo(path);
    }
    std::string said;
    {
      // Should the run block on the FIFO, the watchdog opens it after ten seconds and stop()
      // returns true, so the test fails instead of hanging. The inner scope ends the watch before
      // the path is examined.
      testing_support::FifoWatchdog watchdog(path);
      try {
        shell::RunProgram(f.state);
      } catch (const platform::RunError& e) {
        // A run that reaches a key wait or returns leaves `said` empty, and the comparison below
        // then fails with the file's name.
        said = e.message();
      } catch (const kit::ScriptEnded&) {
      }
      EXPECT_FALSE(watchdog.stop()) << c.file << " was waited on";
    }
    EXPECT_EQ(said, c.says) << c.file;
    EXPECT_EQ(f.backend.presents(), 0) << c.file << ": ends before anything is shown";
    // symlink_status does not follow the link; status would report the device behind it and miss a
    // link replaced by something else.
    EXPECT_EQ(fs::symlink_status(path).type(),
              c.device ? fs::file_type::symlink : fs::file_type::fifo)
        << c.file;
  }
}

TEST(Program, PartialRecordsEndWithError100AndLeaveTheFileAlone) {
  struct Case {
    const char* file;
    std::string bytes;
  };
  const Case cases[] = {
      {"BRELOINF.400", Bytes(Child("Ann")) + "partial"},
      {"MYINFO.400", std::string(158 + 10, 'p')},
      {"BRELONOT.400", std::string(50, 'n')},
      {"CurrPrnt.400", std::string(3000, 'd')},
  };
  for (const Case& c : cases) {
    ShellFixture f;
    f.installDistribution();
    f.dir.writeFile(c.file, c.bytes);
    EXPECT_EQ(RunErrorCode(f.state), 100) << c.file;
    // The odd bytes must survive: nothing is cut off or rewritten when the start fails.
    EXPECT_EQ(f.dir.readFile(c.file), c.bytes) << c.file;
  }
}

// The menu is shown before the children are read, and they are read before its first key:
// a child file that cannot be read whole still ends the run at the start, the menu on the
// screen behind the message.
TEST(Program, TheMenuIsShownBeforeTheChildrenAreReadAndTheirFailureEndsTheStart) {
  ShellFixture f;
  f.installDistribution();
  f.dir.writeFile("BRELOINF.400", Bytes(Child("Ann")) + "partial");
  EXPECT_EQ(RunErrorCode(f.state), 100);
  const std::string top = Row(f.backend.shown(), 1);
  EXPECT_NE(top.find("Billing"), std::string::npos) << top;
}

TEST(Program, MissingMenuFileEndsInOrderWithAMessage) {
  ShellFixture f;
  f.installDistribution();
  fs::remove(f.dir.path() / "BRELOMNU.400");
  const shell::ProgramEnd end = shell::RunProgram(f.state);
  // Unlike the data files, a missing menu is reported by a returned ProgramEnd, not a RunError.
  EXPECT_EQ(end.exitCode, shell::kNoMenuExitCode);
  EXPECT_NE(end.message.find("BRELOMNU.400"), std::string::npos);
  EXPECT_NE(end.message.find("missing"), std::string::npos);
  EXPECT_FALSE(ProviderFileHeld(f.dir.path()));
}

TEST(Program, EmptyMenuFileIsTreatedAsMissing) {
  ShellFixture f;
  f.installDistribution();
  // The file exists but holds one header line and no menu entries, which gives the same exit code
  // as no file.
  f.dir.writeFile("BRELOMNU.400", "header only\r\n");
  EXPECT_EQ(shell::RunProgram(f.state).exitCode, shell::kNoMenuExitCode);
}

TEST(Program, TheMenuReachesTheInvoiceOfTheOnlyChild) {
  ShellFixture f;
  f.installDistribution();
  f.dir.writeFile("BRELOINF.400", Bytes(Child("AMY SMITH")));
  f.backend.push(kit::key::Alt('B'));
  f.backend.push('i');
  // No key chooses a child: with a single one in the roster, the two menu keys are enough to reach
  // the invoice.
  EXPECT_THROW(shell::RunProgram(f.state), kit::ScriptEnded);  // waiting in the invoice
  EXPECT_NE(f.backend.shown().textDump().find(" Invoice "), std::string::npos)
      << f.backend.shown().textDump();
}

TEST(Program, AfterAReportTheBottomLineSaysWhereItWentUntilTheNextKey) {
  const std::string sent = "Sent to " + std::string(testing_support::MemoryPrinter::kName);
  {
    ShellFixture f;
    f.installDistribution();
    f.dir.writeFile("BRELOINF.400", Bytes(Child("AMY SMITH")));
    f.backend.push(kit::key::Alt('R'));
    f.backend.push('c');
    EXPECT_THROW(shell::RunProgram(f.state), kit::ScriptEnded);  // back in the menu
    ASSERT_EQ(f.printer->jobs().size(), 1u);
    EXPECT_EQ(f.shownAt(11, 25, static_cast<int>(sent.size())), sent) << Row(f.backend.shown(), 25);
  }
  {
    ShellFixture f;
    f.installDistribution();
    f.dir.writeFile("BRELOINF.400", Bytes(Child("AMY SMITH")));
    f.backend.push(kit::key::Alt('R'));
    f.backend.push('c');
    // Any further key would do for the rule in the test's name; this one stays within the menu.
    f.backend.push(kit::key::Right);
    EXPECT_THROW(shell::RunProgram(f.state), kit::ScriptEnded);
    EXPECT_EQ(Row(f.backend.shown(), 25).find("Sent to"), std::string::npos)
        << Row(f.backend.shown(), 25);
  }
  {
    // A job that did not reach the printer tells nothing of the kind.
    ShellFixture f;
    f.installDistribution();
    f.dir.writeFile("BRELOINF.400", Bytes(Child("AMY SMITH")));
    f.printer->failWritesAfter(10);
    f.backend.push(kit::key::Alt('R'));
    f.backend.push('c');
    f.backend.push(kit::key::Enter);  // closes the failure box
    EXPECT_THROW(shell::RunProgram(f.state), kit::ScriptEnded);
    EXPECT_EQ(Row(f.backend.shown(), 25).find("Sent to"), std::string::npos)
        << Row(f.backend.shown(), 25);
  }
}

// A child is stored with a rate unit an invoice cannot bill by: the bottom line says so
// until the next key. On a monochrome terminal "hourly" stays as typed, so it is one.
TEST(Program, AChildStoredWithARateUnitNeitherHourlyNorWeeklyIsToldOfOnTheBottomLine) {
  const std::string note = "Per is neither HOURLY nor WEEKLY, so an invoice bills 0.00";
  const struct {
    bool colours;
    const char* unit;
    bool told;
  } cases[] = {{true, "hourly", false},
               {true, "WEEKLY", false},
               {false, "hourly", true},
               {true, "daily", true},
               {true, "", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.unit) + (c.colours ? " in colour" : " in monochrome"));
    ShellFixture f(c.colours);
    f.installDistribution();
    f.backend.push(kit::key::Alt('E'));
    f.backend.push('a');
    f.backend.pushText("zoe");
    // The click moves straight to the field, so the form's other fields keep what a new child
    // starts with.
    f.backend.pushClick(kit::key::LeftClick, 62, 18);  // Per
    f.backend.pushText(c.unit);
    f.backend.push(kit::key::Alt('S'));
    EXPECT_THROW(shell::RunProgram(f.state), kit::ScriptEnded);  // back in the menu
    // The odd unit does not stop the save: the child is stored in every case, and only the note
    // differs.
    ASSERT_EQ(f.state.roster.count(), 1u);
    EXPECT_EQ(Row(f.backend.shown(), 25).find(note) != std::string::npos, c.told)
        << Row(f.backend.shown(), 25);
  }
}

}  // namespace
