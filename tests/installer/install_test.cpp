/*
 * Runs Install against a temporary medium and home folder and checks the report together with the
 * files on disk. Install prepares the destination directory, refuses to go on if a program holds
 * the lock there, and then gives one outcome per entry of the copy list. The tests rely on that
 * list order when they index report.files. InstallReport::end() condenses the outcomes into
 * complete, incomplete or nothing installed, and is also tested alone on hand-made reports.
 */
#include "installer/install.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <variant>
#include <vector>

#include "installer/program_lock.h"
#include "tests/installer/medium_fixture.h"

namespace installer {
namespace {

using installer_test::Machine;

// Reduces a report to its outcomes in list order, so a test can compare a whole installation with
// one vector.
std::vector<FileOutcome> Outcomes(const InstallReport& report) {
  std::vector<FileOutcome> out;
  for (const FileReport& f : report.files) out.push_back(f.outcome);
  return out;
}

TEST(Install, MakesTheDirectoryAndCopiesTheWholeList) {
  Machine machine;
  machine.LayOutMedium();
  const InstallReport report = Install("C:\\BRELO", machine.drives());
  EXPECT_FALSE(report.directoryProblem);
  EXPECT_EQ(Outcomes(report), std::vector<FileOutcome>(kCopyList.size(), FileOutcome::Copied));
  const std::filesystem::path dir = machine.home() / "BRELO";
  // The manual changes its name on the way: Brelo4.Doc on the medium becomes Brelo4.txt.
  EXPECT_EQ(Machine::Read(dir / "Brelo4.txt"), "content of Brelo4.Doc");
  EXPECT_EQ(Machine::Read(dir / "Breloinf.400"), "content of BreloInf.400");
  EXPECT_EQ(Machine::Mode(dir / "Brelo4.Exe"), 0755u);
  EXPECT_EQ(Machine::Mode(dir / "BreloNot.400"), 0600u);

  // The destination names, exactly as the copy list spells them, in its order.
  const std::vector<std::string> names{"Brelo4.Exe",   "Breloinf.400", "BreloMnu.400", "MyInfo.400",
                                       "Brelo4.txt",   "BreloNot.400", "NewPrnt.400",  "Xfer4.Exe",
                                       "CurrPrnt.400", "PrintLst.400", "File_Id.Diz"};
  std::vector<std::string> reported;
  for (const FileReport& f : report.files) reported.emplace_back(f.name);
  EXPECT_EQ(reported, names);
  // Directory iteration has no fixed order, hence a set. Equality also catches extra files left in
  // the directory, which the report would not show.
  std::set<std::string> installed;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    installed.insert(entry.path().filename().string());
  EXPECT_EQ(installed, std::set<std::string>(names.begin(), names.end()));
}

TEST(Install, MakesMissingParentsAndUsesAnExistingDirectoryOfAnotherCase) {
  Machine machine;
  machine.LayOutMedium();
  std::filesystem::create_directories(machine.home() / "work");
  EXPECT_FALSE(Install("C:\\WORK\\KIDS\\BRELO", machine.drives()).directoryProblem);
  // The existing work is used for WORK, while KIDS and BRELO are made as typed.
  EXPECT_TRUE(std::filesystem::exists(machine.home() / "work" / "KIDS" / "BRELO" / "Brelo4.Exe"));
}

TEST(Install, ReinstallingKeepsTheUsersDataAndReplacesPrograms) {
  Machine machine;
  machine.LayOutMedium();
  Install("C:\\BRELO", machine.drives());
  const std::filesystem::path dir = machine.home() / "BRELO";
  Machine::Write(dir / "Breloinf.400", "the children", 0600);
  // A data file is kept only if it is there, so removing this one makes the second run copy it
  // afresh.
  std::filesystem::remove(dir / "MyInfo.400");
  // The prefix makes the new medium's content differ from the first installation, so a replaced
  // file can be told from a kept one.
  machine.LayOutMedium("new ");

  const InstallReport report = Install("C:\\BRELO", machine.drives());
  EXPECT_EQ(Machine::Read(dir / "Breloinf.400"), "the children");
  EXPECT_EQ(Machine::Read(dir / "MyInfo.400"), "new content of MyInfo.400");
  EXPECT_EQ(Machine::Read(dir / "Brelo4.Exe"), "new content of Brelo4.Exe");
  EXPECT_EQ(Machine::Read(dir / "Brelo4.txt"), "new content of Brelo4.Doc");
  using enum FileOutcome;
  // Of the seven .400 files six are Kept, and MyInfo.400 is Copied because it was removed. The two
  // programs, the manual and File_Id.Diz are replaced, which makes five copies in all.
  EXPECT_EQ(Outcomes(report), (std::vector<FileOutcome>{Copied, Kept, Kept, Copied, Copied, Kept,
                                                        Kept, Copied, Kept, Kept, Copied}));
}

TEST(Install, ReportsEachFileThatWasNotCopied) {
  Machine machine;
  machine.LayOutMedium();
  std::filesystem::remove(machine.medium() / "Xfer4.Exe");
  const InstallReport report = Install("C:\\BRELO", machine.drives());
  // Index 7 is the eighth entry of the copy list. The failure does not stop the run: the other 10
  // of 11 files are still copied.
  EXPECT_EQ(report.files[7].name, "Xfer4.Exe");
  EXPECT_EQ(report.files[7].outcome, FileOutcome::SourceMissing);
  EXPECT_EQ(report.count(FileOutcome::Copied), 10);
}

TEST(Install, ADestinationThatCannotBeMadeFailsEveryFile) {
  Machine machine;
  machine.LayOutMedium();
  Machine::Write(machine.home() / "BLOCKED", "a file, not a directory");
  // Three different obstacles: a drive that is not mapped, a file where the directory should be,
  // and a name with neither drive nor root.
  for (const char* destination : {"D:\\DAYCARE", "C:\\BLOCKED", "BRELO"}) {
    SCOPED_TRACE(destination);
    const InstallReport report = Install(destination, machine.drives());
    EXPECT_TRUE(report.directoryProblem);
    // Every list entry still gets an outcome, so a caller can list the files even though no
    // directory was available.
    EXPECT_EQ(report.count(FileOutcome::CannotCreate), static_cast<int>(kCopyList.size()));
  }
}

TEST(Install, TheMediumItselfAsDestinationOverwritesNothing) {
  Machine machine;
  machine.LayOutMedium();
  const InstallReport report = Install("A:", machine.drives());
  for (const FileReport& f : report.files) {
    SCOPED_TRACE(std::string(f.name));
    // Only the manual has a destination name that differs by more than case, so it alone is
    // copied. The data files already exist here too, yet they report SameFile rather than Kept, so
    // that outcome takes precedence.
    EXPECT_EQ(f.outcome, f.name == "Brelo4.txt" ? FileOutcome::Copied : FileOutcome::SameFile);
  }
  EXPECT_EQ(Machine::Read(machine.medium() / "Brelo4.txt"), "content of Brelo4.Doc");
  EXPECT_EQ(Machine::Read(machine.medium() / "BreloInf.400"), "content of BreloInf.400");
}

TEST(Install, APlantedLinkIsReportedAndTheRestIsInstalled) {
  Machine machine;
  machine.LayOutMedium();
  const std::filesystem::path dir = machine.home() / "BRELO";
  std::filesystem::create_directories(dir);
  // The link's target does not exist. Writing through the link would create it, which the last
  // check would reveal.
  std::filesystem::create_symlink(machine.build() / "elsewhere", dir / "Brelo4.txt");
  const InstallReport report = Install("C:\\BRELO", machine.drives());
  EXPECT_EQ(report.files[4].outcome, FileOutcome::LinkInTheWay);
  EXPECT_EQ(report.count(FileOutcome::Copied), static_cast<int>(kCopyList.size()) - 1);
  EXPECT_EQ(report.end(), InstallEnd::Incomplete);
  EXPECT_FALSE(std::filesystem::exists(machine.build() / "elsewhere"));
}

TEST(Install, ARunningProgramStopsTheInstallationAndItsLockIsFreeAfterwards) {
  Machine machine;
  machine.LayOutMedium();
  // The lock file lives inside the destination, so the directory must exist before HeldLock can
  // open it.
  std::filesystem::create_directories(machine.home() / "BRELO");
  {
    // Held until the end of this block. An flock lock belongs to one opening of the file, so a
    // second opening conflicts with it even within the same process.
    const installer_test::HeldLock running(machine.home() / "BRELO");
    const InstallReport report = Install("C:\\BRELO", machine.drives());
    EXPECT_TRUE(report.programRunning);
    // Unlike a directory problem, a running program leaves the file list empty, because no file is
    // attempted.
    EXPECT_TRUE(report.files.empty());
    EXPECT_EQ(report.end(), InstallEnd::NothingInstalled);
    EXPECT_FALSE(std::filesystem::exists(machine.home() / "BRELO" / "Brelo4.Exe"));
  }
  const InstallReport again = Install("C:\\BRELO", machine.drives());
  EXPECT_FALSE(again.programRunning);
  EXPECT_EQ(again.end(), InstallEnd::Complete);
  // Getting a descriptor instead of the other alternative shows that Install released its own lock
  // on returning.
  EXPECT_TRUE(
      std::holds_alternative<platform::UniqueFd>(HoldProgramLock(machine.home() / "BRELO")));
}

TEST(InstallReport, TheEndSaysWhetherAnythingWasLeftOut) {
  using enum FileOutcome;
  struct Case {
    std::vector<FileOutcome> files;
    std::string directoryProblem;
    bool programRunning;
    InstallEnd end;
  };
  // The rows fix the rule: with no failure the end is Complete, even if all files were SameFile.
  // With a failure it is Incomplete when something was copied and NothingInstalled otherwise, so
  // Kept beside LinkInTheWay counts as nothing installed.
  const Case cases[] = {
      {{Copied, Kept, SameFile}, "", false, InstallEnd::Complete},
      {{SameFile, SameFile}, "", false, InstallEnd::Complete},
      {{Copied, SourceMissing}, "", false, InstallEnd::Incomplete},
      {{Copied, DiskFull}, "", false, InstallEnd::Incomplete},
      {{Kept, LinkInTheWay}, "", false, InstallEnd::NothingInstalled},
      {{SourceMissing, SourceMissing}, "", false, InstallEnd::NothingInstalled},
      {{CannotCreate, CannotCreate}, "no such drive", false, InstallEnd::NothingInstalled},
      {{}, "", true, InstallEnd::NothingInstalled},
  };
  for (const Case& c : cases) {
    InstallReport report;
    if (!c.directoryProblem.empty())
      report.directoryProblem = platform::Failure{c.directoryProblem};
    report.programRunning = c.programRunning;
    for (FileOutcome outcome : c.files) report.files.push_back({"f", outcome});
    SCOPED_TRACE(::testing::PrintToString(Outcomes(report)) + " " + c.directoryProblem);
    EXPECT_EQ(report.end(), c.end);
  }
}

TEST(Install, AFolderIsAMediumWhenItHoldsAnyFileOfTheCopyList) {
  Machine machine;
  EXPECT_FALSE(IsInstallationMedium(machine.drives()));
  // A directory with a listed name must not count, so the answer stays false after this.
  std::filesystem::create_directories(machine.medium() / "Brelo4.Exe");  // not a file
  EXPECT_FALSE(IsInstallationMedium(machine.drives()));
  // One listed file is enough, and its case may differ: the list spells it File_Id.Diz.
  Machine::Write(machine.medium() / "file_id.diz", "description");
  EXPECT_TRUE(IsInstallationMedium(machine.drives()));
}

}  // namespace
}  // namespace installer
