/*
 * Exercises CopyFile on real files in a temporary machine whose folders serve as drives A: and C:.
 * The tests lay out sources and obstacles with Machine::Write, call CopyFile with DOS or Linux
 * names and compare the returned CopyResult. Where a refused or cut-off copy could do damage, they
 * also check what is left on disk. Two tests fork a child: one to confine a file size limit, the
 * other to keep a program running during the copy.
 */
#include "installer/copy_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "tests/installer/medium_fixture.h"

namespace installer {
namespace {

using installer_test::Machine;

class CopyFileTest : public ::testing::Test {
 protected:
  Machine machine;
  // Byte i is i * 7 % 251, so index 1 holds 7 and index 36 holds 252 % 251 = 1. The sequence
  // repeats after 251 bytes, so a dropped or doubled block puts the bytes after it out of step
  // unless its length is a multiple of 251.
  std::string Bytes(std::size_t n) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i * 7 % 251);
    return s;
  }
};

TEST_F(CopyFileTest, CopiesEveryByteAndReplacesALongerFile) {
  // Three full buffers and 5 bytes more make the copy go round several times and end on a partly
  // filled buffer.
  const std::string bytes = Bytes(3 * kCopyBufferSize + 5);
  Machine::Write(machine.medium() / "Brelo4.Doc", bytes);
  // Any old byte surviving past the new end would show up as a trailing x in the comparison.
  Machine::Write(machine.home() / "Brelo4.txt", std::string(20000, 'x'));
  EXPECT_EQ(CopyFile("A:\\Brelo4.Doc", "C:\\Brelo4.txt", machine.drives()), CopyResult::Copied);
  EXPECT_EQ(Machine::Read(machine.home() / "Brelo4.txt"), bytes);
}

TEST_F(CopyFileTest, CopiesAnEmptyFile) {
  Machine::Write(machine.medium() / "BreloInf.400", "");
  EXPECT_EQ(CopyFile("A:\\BreloInf.400", "C:\\Breloinf.400", machine.drives()), CopyResult::Copied);
  // Existence is checked, not content, because Machine::Read returns an empty string for a missing
  // file too.
  EXPECT_TRUE(std::filesystem::exists(machine.home() / "Breloinf.400"));
}

TEST_F(CopyFileTest, NamesOfTheSameFileAreNeverCopied) {
  Machine::Write(machine.medium() / "BreloInf.400", "data");
  std::filesystem::create_directories(machine.home() / "brelo");
  Machine::Write(machine.home() / "brelo" / "f.400", "home data");
  // The full Linux path of the file that C:\BRELO\F.400 reaches once case is ignored. The two
  // texts have little in common, so comparing names as text cannot reveal that they are one file.
  const std::string linuxName = (machine.home() / "brelo" / "f.400").string();
  const std::pair<std::string, std::string> cases[] = {
      {"A:\\BreloInf.400", "A:\\Breloinf.400"},  // the text differs only in case
      {"a:\\breloinf.400", "A:\\BRELOINF.400"},
      {"A:\\Missing.400", "a:\\MISSING.400"},  // nothing is opened, so no result 2
      {"C:\\BRELO\\F.400", linuxName},         // two names of one file
  };
  for (const auto& [source, destination] : cases) {
    SCOPED_TRACE(source + " -> " + destination);
    EXPECT_EQ(CopyFile(source, destination, machine.drives()), CopyResult::SameFile);
  }
  // A copy that truncated its destination before noticing the clash would have emptied these
  // files.
  EXPECT_EQ(Machine::Read(machine.medium() / "BreloInf.400"), "data");
  EXPECT_EQ(Machine::Read(machine.home() / "brelo" / "f.400"), "home data");
}

TEST_F(CopyFileTest, MissingSourceAndUncreatableDestination) {
  Machine::Write(machine.medium() / "Brelo4.Exe", "program", 0755);
  std::filesystem::create_directories(machine.home() / "Brelo4.Exe");
  EXPECT_EQ(CopyFile("A:\\Xfer4.Exe", "C:\\Xfer4.Exe", machine.drives()),
            CopyResult::SourceMissing);
  // An unmapped drive counts as a missing source here, and as a destination that cannot be created
  // further down.
  EXPECT_EQ(CopyFile("D:\\Xfer4.Exe", "C:\\Xfer4.Exe", machine.drives()),
            CopyResult::SourceMissing);
  // CopyFile does not make missing parent directories, so NODIR has to exist beforehand.
  EXPECT_EQ(CopyFile("A:\\Brelo4.Exe", "C:\\NODIR\\Brelo4.Exe", machine.drives()),
            CopyResult::CannotCreate);
  EXPECT_EQ(CopyFile("A:\\Brelo4.Exe", "D:\\BRELO\\Brelo4.Exe", machine.drives()),
            CopyResult::CannotCreate);
  EXPECT_EQ(CopyFile("A:\\Brelo4.Exe", "C:\\Brelo4.Exe", machine.drives()),
            CopyResult::CannotCreate);  // a directory is in the way
  // The source must be found missing before the destination is created, or an empty file would
  // stay behind.
  EXPECT_FALSE(std::filesystem::exists(machine.home() / "Xfer4.Exe"));
}

TEST_F(CopyFileTest, AFullDiskIsAShortWriteAndLeavesWhatWasWritten) {
  Machine::Write(machine.medium() / "Brelo4.Exe", Bytes(3 * kCopyBufferSize), 0755);
  // Must stay below 3 * kCopyBufferSize, otherwise the copy would finish before reaching the
  // limit.
  constexpr rlim_t kLimit = 3000;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The limit is set in a child because it applies to the whole process, and an ordinary process
  // cannot raise a lowered hard limit again. The result travels back as the exit status, and _exit
  // skips the exit handlers inherited from the test runner.
  if (child == 0) {
    // Exceeding RLIMIT_FSIZE raises SIGXFSZ, which kills the process by default. With the signal
    // ignored, the write fails with an error that CopyFile can report.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{kLimit, kLimit};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const CopyResult result = CopyFile("A:\\Brelo4.Exe", "C:\\Brelo4.Exe", machine.drives());
    ::_exit(static_cast<int>(result));
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), static_cast<int>(CopyResult::ShortWrite));
  // The partial file is kept, holding exactly the 3000 bytes that fitted.
  EXPECT_EQ(std::filesystem::file_size(machine.home() / "Brelo4.Exe"), kLimit);
}

TEST_F(CopyFileTest, ProgramsStayRunnableAndDataFilesArePrivate) {
  Machine::Write(machine.medium() / "Brelo4.Exe", "program", 0755);
  Machine::Write(machine.medium() / "Brelo4.Doc", "manual", 0644);
  Machine::Write(machine.medium() / "MyInfo.400", "", 0644);
  // The mode given to open applies only when a file is created, so an existing 0644 file becomes
  // runnable only if the copy sets its mode explicitly.
  Machine::Write(machine.home() / "Brelo4.Exe", "old copy that cannot run", 0644);
  EXPECT_EQ(CopyFile("A:\\Brelo4.Exe", "C:\\Brelo4.Exe", machine.drives()), CopyResult::Copied);
  EXPECT_EQ(CopyFile("A:\\Brelo4.Doc", "C:\\Brelo4.txt", machine.drives()), CopyResult::Copied);
  EXPECT_EQ(CopyFile("A:\\MyInfo.400", "C:\\MyInfo.400", machine.drives()), CopyResult::Copied);
  EXPECT_EQ(Machine::Mode(machine.home() / "Brelo4.Exe"), 0755u);
  EXPECT_EQ(Machine::Mode(machine.home() / "Brelo4.txt"), 0644u);
  // Both this source and the manual are 0644 on the medium, yet this copy ends up 0600, so the
  // mode does not follow from the source's alone.
  EXPECT_EQ(Machine::Mode(machine.home() / "MyInfo.400"), 0600u);
}

TEST_F(CopyFileTest, CopiesFromAReadOnlyMediumStayWritableByTheirOwner) {
  // The owner's write bit, 0200, is added to what the medium has: 0555 becomes 0755 and 0444
  // becomes 0644.
  Machine::Write(machine.medium() / "Brelo4.Exe", "program", 0555);
  Machine::Write(machine.medium() / "Brelo4.Doc", "manual", 0444);
  EXPECT_EQ(CopyFile("A:\\Brelo4.Exe", "C:\\Brelo4.Exe", machine.drives()), CopyResult::Copied);
  EXPECT_EQ(CopyFile("A:\\Brelo4.Doc", "C:\\Brelo4.txt", machine.drives()), CopyResult::Copied);
  EXPECT_EQ(Machine::Mode(machine.home() / "Brelo4.Exe"), 0755u);
  EXPECT_EQ(Machine::Mode(machine.home() / "Brelo4.txt"), 0644u);
}

// A link at the destination name is never followed: not to a file elsewhere, not to
// nothing, not back to the source.
TEST_F(CopyFileTest, ALinkAtTheDestinationIsLeftAsItIsAndReported) {
  Machine::Write(machine.medium() / "Brelo4.Doc", "manual");
  const std::filesystem::path elsewhere = machine.build() / "precious";
  // Mode 0640 differs from the 0644 given to a copied manual, so a mode change made through the
  // link would be noticed as well as a write.
  Machine::Write(elsewhere, "precious", 0640);
  const std::pair<std::filesystem::path, std::filesystem::path> links[] = {
      {elsewhere, machine.home() / "Brelo4.txt"},
      {machine.build() / "nothing-here", machine.home() / "dangling" / "Brelo4.txt"},
      {machine.medium() / "Brelo4.Doc", machine.home() / "to-source" / "Brelo4.txt"},
  };
  for (const auto& [target, link] : links) {
    SCOPED_TRACE(link.string());
    std::filesystem::create_directories(link.parent_path());
    std::filesystem::create_symlink(target, link);
    const std::string destination = link.string();
    // The link back to the source also has to give LinkInTheWay, not SameFile, so the link itself
    // is what decides.
    EXPECT_EQ(CopyFile("A:\\Brelo4.Doc", destination, machine.drives()), CopyResult::LinkInTheWay);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
  }
  EXPECT_EQ(Machine::Read(elsewhere), "precious");
  EXPECT_EQ(Machine::Mode(elsewhere), 0640u);
  EXPECT_FALSE(std::filesystem::exists(machine.build() / "nothing-here"));
  EXPECT_EQ(Machine::Read(machine.medium() / "Brelo4.Doc"), "manual");
}

// A blocking open of a FIFO waits for a partner at the other end, and none exists here. A CopyFile
// that waited would hang this test instead of failing it.
TEST_F(CopyFileTest, AFifoAtEitherEndIsNotWaitedOn) {
  Machine::Write(machine.medium() / "Brelo4.Doc", "manual");
  ASSERT_EQ(::mkfifo((machine.home() / "Brelo4.txt").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((machine.medium() / "File_Id.Diz").c_str(), 0600), 0);
  EXPECT_EQ(CopyFile("A:\\Brelo4.Doc", "C:\\Brelo4.txt", machine.drives()),
            CopyResult::CannotCreate);
  EXPECT_EQ(CopyFile("A:\\File_Id.Diz", "C:\\File_Id.Diz", machine.drives()),
            CopyResult::SourceMissing);
}

TEST_F(CopyFileTest, AProgramThatIsRunningIsInUse) {
  const std::filesystem::path program = machine.home() / "Xfer4.Exe";
  std::filesystem::copy_file("/bin/sleep", program);
  Machine::Write(machine.medium() / "Xfer4.Exe", "new program", 0755);
  // The pipe closes on the child's exec, so the program runs once the read sees its end.
  int ready[2];
  // The child's write end closes on exec, and the parent closes its own copy after the fork. Were
  // the parent's left open, the read below would never see the end.
  ASSERT_EQ(::pipe2(ready, O_CLOEXEC), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::execl(program.c_str(), "Xfer4.Exe", "30", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(ready[1]);
  char byte;
  // Zero means end of file: nothing is ever written to the pipe, its closing is the signal.
  EXPECT_EQ(::read(ready[0], &byte, 1), 0);
  ::close(ready[0]);
  EXPECT_EQ(CopyFile("A:\\Xfer4.Exe", "C:\\Xfer4.Exe", machine.drives()), CopyResult::InUse);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  // The child has been killed and reaped by now, so the same copy succeeds and the earlier refusal
  // came from the running program.
  EXPECT_EQ(CopyFile("A:\\Xfer4.Exe", "C:\\Xfer4.Exe", machine.drives()), CopyResult::Copied);
}

}  // namespace
}  // namespace installer
