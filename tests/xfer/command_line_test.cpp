/*
 * Feeds whole command lines to RunXfer inside the test process and checks the exit code and what
 * lands on each output stream. The tests of usage, help and version build a Console from their own
 * string streams with the fixture's clock and folder, while the later ones go through the
 * fixture's run, which hands back code, out and err together. In these cases 2 is the code for
 * words that make no valid command, 1 for data that cannot be read and 0 for help and version. The
 * last test compares the folder before and after a series of reading commands.
 */
#include <sstream>

#include "tests/xfer/xfer_fixture.h"
#include "xfer/base/xfer.h"

namespace xfer_test {
namespace {

class CommandLineTest : public XferTest {};

// The views point at string literals, which outlive the table. The message is looked for as a
// substring, so a case may quote just the part that matters to it.
struct UsageCase {
  std::vector<std::string_view> args;
  int code;
  const char* message;  // in standard error
};

TEST_F(CommandLineTest, UsageErrorsPrintTheUsageAndExitTwo) {
  // With a child file in place, a case can fail only through its words and not for want of data.
  writeFolder({Child("AMY")});
  const std::vector<UsageCase> cases{
      {{}, 2, "no command given"},
      {{"frobnicate"}, 2, "unknown command frobnicate"},
      {{"export"}, 2, "export needs one word: children, payments, attendance or ledger"},
      {{"export", "parents"}, 2, "children, payments, attendance or ledger"},
      {{"export", "children", "--pdf", "x.pdf"}, 2, "unknown option --pdf"},
      {{"export", "children", "-o"}, 2, "-o needs a value (FILE)"},
      {{"export", "children", "--json=yes"}, 2, "--json takes no value"},
      {{"statement"}, 2, "statement needs the year"},
      {{"statement", "96"}, 2, "statement needs the year"},
      {{"statement", "1996", "1997"}, 2, "statement needs the year"},
      {{"close-year"}, 2, "close-year needs the year"},
      {{"close-year", "199x"}, 2, "close-year needs the year"},
      {{"emergency", "now"}, 2, "emergency takes no words"},
      {{"check", "--json"}, 2, "unknown option --json"},
      {{"backup"}, 2, "backup needs one folder"},
      {{"backup", "a", "b"}, 2, "backup needs one folder"},
  };
  for (const UsageCase& c : cases) {
    std::ostringstream line;
    for (auto a : c.args) line << a << ' ';
    std::ostringstream out, err;
    const int code = xfer::RunXfer(c.args, xfer::Console{out, err, clock, dir()});
    EXPECT_EQ(code, c.code) << line.str();
    EXPECT_NE(err.str().find(c.message), std::string::npos) << line.str() << "\n" << err.str();
    EXPECT_NE(err.str().find("Usage: xfer4"), std::string::npos) << line.str();
    // The complaint and the usage belong to standard error alone, so output redirected to a file
    // gets none of it.
    EXPECT_TRUE(out.str().empty()) << line.str();
  }
}

// A usage error shows the usage line of the command's row: every option it accepts, with
// the value it takes.
TEST_F(CommandLineTest, AUsageErrorShowsEveryOptionTheCommandAccepts) {
  const struct {
    std::vector<std::string_view> args;
    const char* line;
  } cases[] = {
      {{"close-year"},
       "Usage: xfer4 close-year YEAR [--dry-run] [--no-backup] [--backup-dir DIR] [--force]\n"},
      {{"statement"},
       "Usage: xfer4 statement YEAR [-o FILE] [--print] [--pdf FILE] [--child NAME] "
       "[--archive] [--account ACCOUNT] [--from MM/DD/YYYY] [--through MM/DD/YYYY]\n"},
      {{"archive"},
       "Usage: xfer4 archive --ended-before MM/DD/YYYY | --child NAME [--dry-run] [--no-backup] "
       "[--backup-dir DIR]\n"},
      {{"delete"},
       "Usage: xfer4 delete --child NAME [--dry-run] [--no-backup] [--backup-dir DIR] "
       "[--yes]\n"},
  };
  for (const auto& c : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(xfer::RunXfer(c.args, xfer::Console{out, err, clock, dir()}), 2);
    // The expected line includes its newline and must be the very end of the error text. The same
    // line must open the help below, so one string holds both places together.
    EXPECT_TRUE(err.str().ends_with(c.line)) << err.str();
    std::ostringstream help, helpErr;
    std::vector<std::string_view> asked = c.args;
    asked.push_back("--help");
    xfer::RunXfer(asked, xfer::Console{help, helpErr, clock, dir()});
    EXPECT_TRUE(help.str().starts_with(c.line)) << help.str();
  }
}

TEST_F(CommandLineTest, HelpAndVersionOnTheProgramAndEveryCommand) {
  // The empty string stands for the program without a command: its words are then just --help or
  // --version.
  for (std::string_view command : {"", "export", "statement", "emergency", "check", "backup"}) {
    std::vector<std::string_view> help, version{"--version"};
    if (!command.empty()) {
      help.push_back(command);
      // The option is already in this list, so the command has to go in front of it to give, say,
      // export --version.
      version.insert(version.begin(), command);
    }
    help.push_back("--help");
    std::ostringstream out, err, vout, verr;
    EXPECT_EQ(xfer::RunXfer(help, xfer::Console{out, err, clock, dir()}), 0) << command;
    EXPECT_NE(out.str().find("Usage: xfer4 " + std::string(command)), std::string::npos);
    if (!command.empty()) {
      EXPECT_NE(out.str().find("Example:\n  xfer4 "), std::string::npos);
    }
    EXPECT_EQ(xfer::RunXfer(version, xfer::Console{vout, verr, clock, dir()}), 0);
    EXPECT_EQ(vout.str(), "xfer4 (BRELO v4.0 Daycare Management) 4.0\n");
  }
}

TEST_F(CommandLineTest, DataFolderByOptionAndItsErrorsNameTheFile) {
  std::filesystem::create_directory(dir() / "data");
  // The folder exists but is empty, so the error is about the child file and not the folder. Here
  // -C follows the command and below it comes first; both places must work.
  const Outcome missing = run({"export", "children", "-C", "data"});
  EXPECT_EQ(missing.code, 1);
  EXPECT_NE(missing.err.find("BRELOINF.400: error 2: no child file here"), std::string::npos)
      << missing.err;

  // One whole record of 5033 bytes and one byte more, so the remainder is 1.
  writeFile("data/BRELOINF.400", std::string(5034, ' '));
  const Outcome partial = run({"-C", "data", "statement", "1996"});
  EXPECT_EQ(partial.code, 1);
  EXPECT_NE(partial.err.find("error 100: the file is not a whole number of 5033-byte records"),
            std::string::npos)
      << partial.err;
}

TEST_F(CommandLineTest, NoCommandWritesCreatesOrLocksADataFile) {
  records::ChildRecord amy = Child("AMY");
  AddPayment(amy, {"Mar 15, 1996", "03011996", "03141996", 10, 0});
  writeFolder({amy});
  writeFile("Printer.400", "file /dev/null\n");
  // Taken after the last file is laid, so that the files written above count as part of the state
  // to keep.
  const auto before = snapshot();
  run({"export", "children"});
  run({"export", "payments", "--json"});
  run({"statement", "1996", "--print"});
  run({"emergency", "--print"});
  run({"check"});
  EXPECT_EQ(snapshot(), before);
  // Asked for by name, so the check holds whether or not a snapshot lists lock files.
  EXPECT_FALSE(std::filesystem::exists(dir() / "BRELO4.LCK"));
}

}  // namespace
}  // namespace xfer_test
