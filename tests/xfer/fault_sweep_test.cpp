// Every system call of xfer4's writing commands failing in turn (an I/O error, a full disk)
// or ending the process there: after the next command has finished or undone what was left,
// the data files are those before the command or those after it, never a mixture, a copy
// too many or a leftover, and a command that failed never said it succeeded.
#include "tests/support/fault_sweep.h"

#include <map>
#include <string>
#include <vector>

#include "records/attendance_record.h"
#include "tests/xfer/writing_fixture.h"
#include "xfer/base/xfer.h"

namespace xfer_test {
namespace {

// Stands for the backup of the folder from before its first year was closed.
constexpr std::string_view kSaved = "@saved";

struct SweptCommand {
  const char* name;
  std::vector<std::string_view> args;
};
void PrintTo(const SweptCommand& command, std::ostream* out) {
  *out << command.name;
}

// The data files: neither the locks nor the backups, whose own folder a failed backup takes
// away, nor the table an import reads.
std::map<std::string, std::string> Data(std::map<std::string, std::string> files) {
  files = DataFiles(std::move(files));
  std::erase_if(files, [](const auto& file) {
    return file.first.starts_with("BACKUPS/") || file.first == "roster.csv";
  });
  return files;
}

std::string Names(const std::map<std::string, std::string>& files) {
  std::string names;
  for (const auto& [name, bytes] : files)
    names += name + " (" + std::to_string(bytes.size()) + ") ";
  return names;
}

class FaultSweepTest : public XferTest, public ::testing::WithParamInterface<SweptCommand> {
 protected:
  // Two children, one of them ended, with payments of two years, the first year closed,
  // and a visit; a backup of the folder from before the year was closed beside it.
  void layFirst() {
    records::ChildRecord amy = FormChild("AMY SMITH");
    AddPayment(amy, {"Mar 3, 1995", "", "", 10, 0});
    AddPayment(amy, {"Apr 3, 1996", "", "", 20, 0});
    AddPayment(amy, {"May 3, 1996", "", "", 30, 0});
    records::ChildRecord zoe = FormChild("ZOE ENDED");
    SetDigits(zoe, records::child::endDate, "06301996");
    AddPayment(zoe, {"Jun 3, 1995", "", "", 40, 0});
    writeFolder({amy, zoe});
    records::Visit visit;
    visit.childName = "ZOE ENDED";
    visit.in = {{1996, 6, 3}, 8 * 60};
    visit.out = records::Moment{{1996, 6, 3}, 17 * 60};
    const records::AttendanceBytes record = records::AttendanceRecordOf(visit, 0);
    writeFile("BRELOATT.400", std::string(record.begin(), record.end()));
    writeFile("roster.csv", "childName,room\r\nNEW CHILD,B\r\n");
    ASSERT_EQ(run({"backup", saved.path().string()}).code, 0);
    ASSERT_EQ(run({"close-year", "1995", "--no-backup"}).code, 0);
    laid = snapshot();
  }
  // The same folder again, file by file.
  void lay() {
    std::filesystem::remove_all(dir());
    for (const auto& [name, bytes] : laid) {
      std::filesystem::create_directories((dir() / name).parent_path());
      writeFile(name, bytes);
    }
  }

  // The command's words, the backup named where it is.
  std::vector<std::string_view> args() {
    savedBackup = (saved.path() / "BRELO-19970301-093000").string();
    std::vector<std::string_view> words = GetParam().args;
    for (std::string_view& word : words)
      if (word == kSaved) word = savedBackup;
    return words;
  }

  // What brelo4 or any writing command does first: finish or undo what a change left.
  void recover(const std::string& where) {
    const Outcome next = run({"close-year", "1900", "--no-backup"});
    EXPECT_EQ(next.code, 0) << where << ": " << next.err;
  }

  void expectBeforeOrAfter(const std::string& where, const Outcome& told) {
    const auto now = Data(snapshot());
    const bool isBefore = now == before, isAfter = now == after;
    EXPECT_TRUE(isBefore || isAfter) << where << " left " << Names(now) << "\nbefore "
                                     << Names(before) << "\nafter " << Names(after) << "\n"
                                     << told.out << told.err;
    if (told.code == 0) {
      EXPECT_TRUE(isAfter) << where << " was told as done:\n" << told.out;
    }
    const bool saidUnchanged = told.err.find("as it was") != std::string::npos ||
                               told.err.find("Nothing was changed") != std::string::npos;
    if (told.code != 0 && saidUnchanged) {
      EXPECT_TRUE(isBefore) << where << " said nothing changed:\n" << told.err;
    }
    if (told.code != 0) {
      EXPECT_FALSE(told.err.empty()) << where << " failed without a word";
    }
  }

  void SetUp() override {
    layFirst();
    before = Data(snapshot());
    const Outcome done = run(args());
    ASSERT_EQ(done.code, 0) << done.err;
    after = Data(snapshot());
    ASSERT_NE(after, before);
    lay();
  }

  testing_support::TempDir saved;
  std::string savedBackup;
  std::map<std::string, std::string> laid, before, after;
};

// Any call failing with an I/O error, and each write failing on a full disk.
TEST_P(FaultSweepTest, AFailedCallLosesAndDoublesNothingAndIsNeverTakenForSuccess) {
  struct Sweep {
    int error;
    std::optional<platform::sys::Call> only;
  };
  for (const Sweep sweep : {Sweep{EIO, std::nullopt}, Sweep{ENOSPC, platform::sys::Call::Write}}) {
    Outcome told;
    testing_support::SweepFailingCalls(
        sweep.error, sweep.only, [&] { told = run(args()); },
        [&](const std::string& failed) {
          if (told.code == 0) {
            // Told as done, also past a failed call: the whole change is there at once.
            EXPECT_EQ(Data(snapshot()), after) << failed << "\n" << told.out;
          }
          recover(failed);
          expectBeforeOrAfter(failed, told);
          lay();
        });
    if (HasFailure()) return;
  }
}

TEST_P(FaultSweepTest, AProcessEndedAtAnyCallIsFinishedOrUndoneByTheNextCommand) {
  testing_support::SweepEndingCalls([&] { run(args()); },
                                    [&](const std::string& ended) {
                                      recover(ended);
                                      expectBeforeOrAfter(ended, Outcome{1, "", "ended"});
                                      lay();
                                    });
}

const SweptCommand kCommands[] = {
    {"CloseYear", {"close-year", "1996"}},
    {"Import", {"import", "children", "roster.csv", "--no-backup"}},
    {"Archive", {"archive", "--child", "ZOE ENDED", "--no-backup"}},
    {"Delete", {"delete", "--child", "ZOE ENDED", "--yes", "--no-backup"}},
    {"Restore", {"restore", kSaved, "--force", "--no-backup"}},
};

INSTANTIATE_TEST_SUITE_P(WritingCommands, FaultSweepTest, ::testing::ValuesIn(kCommands),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace xfer_test
