/*
 * Runs the check and backup commands on a prepared folder and judges them by exit code, output and
 * the files left behind. The check tests spoil one thing at a time, mostly through a table of
 * damages that feeds a single parameterized test, and expect a message that leads to the exact
 * place. The backup tests compare copies with the bytes from before and look for leftovers after a
 * failure. The clock stands still, so a backup's folder name is known beforehand:
 * BRELO-19970301-093000. One test has a second thread writing while the copy is made, and its
 * outcome depends on timing.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <sstream>
#include <thread>

#include "platform/unique_fd.h"
#include "records/attendance_file.h"
#include "records/real48.h"
#include "tests/support/case_name.h"
#include "tests/support/fifo_watchdog.h"
#include "tests/xfer/xfer_fixture.h"
#include "xfer/base/xfer.h"

namespace xfer_test {
namespace {

using testing_support::MakeFifo;

namespace c = records::child;

class CheckTest : public XferTest {};

TEST_F(CheckTest, CleanFolderSaysWhatItRead) {
  records::ChildRecord amy = Child("AMY");
  AddPayment(amy, {"Mar 15, 1996", "03011996", "03141996", 10, 0});
  AddPayment(amy, {"Mar 22, 1996", "03181996", "03221996", 10, 0});
  writeFolder({amy, Child("BOB"), Child("CY")});
  const Outcome r = run({"check"});
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(r.out, "Read 3 children and 2 payments.\nNo problems found.\n");
}

// One way to spoil the child file. apply may change the records, add to them, or fill extra, whose
// bytes go behind the last record; expected is a part of the output that must then appear.
struct Damage {
  const char* name;
  void (*apply)(XferTest& t, std::vector<records::ChildRecord>& children, std::string& extra);
  const char* expected;
};

// GoogleTest finds this by name and prints the case's name with it instead of the raw bytes of the
// struct.
void PrintTo(const Damage& damage, std::ostream* os) {
  *os << damage.name;
}

class CheckDamageTest : public CheckTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(CheckDamageTest, ReportsEachProblemWithFileRecordChildAndField) {
  // Messages number records from 1, so AMY is record 1 and BOB is record 2.
  std::vector<records::ChildRecord> children{Child("AMY"), Child("BOB")};
  std::string extra;
  GetParam().apply(*this, children, extra);
  if (!children.empty()) {
    std::string bytes;
    // The child file is nothing but the records end to end, so the bytes can be joined here and
    // written once the damage is done.
    for (const auto& child : children) bytes.append(child.bytes().begin(), child.bytes().end());
    writeFile("BRELOINF.400", bytes + extra);
  }
  const Outcome r = run({"check"});
  EXPECT_EQ(r.code, 1) << r.out << r.err;
  EXPECT_NE(r.out.find(GetParam().expected), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("problems found."), std::string::npos);
}

// In the first case two records and 100 more bytes make 2 * 5033 + 100 = 10166. The payment counts
// 54 and -1 lie just outside the two ends of the range 0 to 53.
INSTANTIATE_TEST_SUITE_P(
    Files, CheckDamageTest,
    ::testing::Values(
        Damage{"partial record",
               [](XferTest&, auto&, std::string& extra) { extra = std::string(100, 'x'); },
               "BRELOINF.400: size 10166 bytes is not a whole number of 5033-byte records"},
        Damage{"length byte beyond the field",
               [](XferTest&, auto& children, std::string&) {
                 // A text field starts with its length byte, so writing at the field's offset
                 // spoils the length and leaves the text alone. The name is still readable and
                 // appears in the message.
                 children[1].bytes()[c::room.offset] = 40;
               },
               "BRELOINF.400: record 2 (BOB): room: length byte 40 is beyond the field's 10"},
        Damage{"unreadable name",
               [](XferTest&, auto& children, std::string&) {
                 // With the name itself unreadable, the message has to do without the child and
                 // gives the record number only.
                 children[0].bytes()[c::childName.offset] = 200;
               },
               "BRELOINF.400: record 1: childName: length byte 200"},
        Damage{"blank record",
               [](XferTest&, auto& children, std::string&) {
                 // In a blank record the count's two bytes are spaces, which read as one number
                 // give 32 * 256 + 32 = 8224.
                 children.push_back(records::ChildRecord());
               },
               "record 3: paymentCount: 8224 is outside 0 to 53"},
        Damage{"payment count",
               [](XferTest&, auto& children, std::string&) { children[0].setPaymentCount(54); },
               "record 1 (AMY): paymentCount: 54 is outside 0 to 53"},
        Damage{"negative payment count",
               [](XferTest&, auto& children, std::string&) { children[1].setPaymentCount(-1); },
               "record 2 (BOB): paymentCount: -1 is outside 0 to 53"},
        Damage{"rate too large",
               [](XferTest&, auto& children, std::string&) { children[0].setRateAmount(1e300L); },
               "record 1 (AMY): rateAmount: no 6-byte real can hold this amount"},
        Damage{"payment entry date too long",
               [](XferTest&, auto& children, std::string&) {
                 // The payment is added first so that slot 1 is in use; its first byte, changed
                 // next, is the length byte of the entry date.
                 AddPayment(children[0], {"Mar 15, 1996", "", "", 1, 0});
                 children[0].slot(1)[0] = 20;
               },
               "record 1 (AMY): payment 1 entryDate: length byte 20"},
        Damage{"a record far into a long file",
               [](XferTest&, auto& children, std::string&) {
                 // AMY and BOB come first, so index 150 is record 151 and holds the child made
                 // with i = 148.
                 for (int i = 0; i < 200; ++i) children.push_back(Child("KID" + std::to_string(i)));
                 children[150].bytes()[c::room.offset] = 40;
               },
               "BRELOINF.400: record 151 (KID148): room: length byte 40"}),
    testing_support::CaseName());

TEST_F(CheckTest, MissingRequiredFilesAndDamagedSmallFiles) {
  writeFolder({Child("AMY")});
  // The files are removed after the folder is written, since writing it would put them back.
  std::filesystem::remove(dir() / "CURRPRNT.400");
  std::filesystem::remove(dir() / "BRELOMNU.400");
  writeFile("MYINFO.400", std::string(200, ' '));
  const Outcome r = run({"check"});
  EXPECT_EQ(r.code, 1);
  // All of these must come from a single run: a missing or damaged file does not keep check from
  // reading the rest and counting the children.
  for (const char* expected : {"CURRPRNT.400: missing", "BRELOMNU.400: missing",
                               "MYINFO.400: size 200 bytes", "Read 1 children and 0 payments."}) {
    EXPECT_NE(r.out.find(expected), std::string::npos) << expected << "\n" << r.out;
  }
}

// Visits under a name no child has, as a rename by an older brelo4 killed part way left them,
// are a warning: the folder still works and its backups can be put back.
TEST_F(CheckTest, VisitsUnderANameNoChildHasAreAWarning) {
  writeFolder({Child("ANN"), Child("BOB")});
  // LEFT is in the archive only. It makes the third child of the count, and its visit must bring
  // no warning.
  const records::ChildRecord left = Child("LEFT");
  writeFile("BRELOARC.400", std::string(left.bytes().begin(), left.bytes().end()));
  records::AttendanceFile visits(dir());
  const records::Moment morning{{1996, 9, 16}, 8 * 60}, noon{{1996, 9, 16}, 12 * 60};
  // AMY is in neither file. Her finished visit and the one opened below make the two visits of the
  // warning.
  const auto first = records::SignIn(visits, "AMY", morning, "MOTHER", false);
  // The sign-out needs the id of this visit, so the test stops here if there is none.
  ASSERT_TRUE(first) << first.message();
  ASSERT_TRUE(records::SignOut(visits, first->id, noon, "MOTHER", false));
  for (const char* name : {"AMY", "ANN", "LEFT"})
    ASSERT_TRUE(records::SignIn(visits, name, noon, "MOTHER", false));
  const Outcome r = run({"check"});
  // A warning alone leaves the exit code at 0, and the report still ends with no problems found.
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_EQ(r.out,
            "warning: BRELOATT.400: AMY: 2 visits under a name that no child of the child file or "
            "the archive has, so no sheet or invoice shows them; if they are a renamed child's, "
            "give the child this name in BRELO and then its own again, and they follow\n"
            "Read 3 children and 0 payments.\nNo problems found.\n");
}

TEST_F(CheckTest, AFolderThatIsNotThereIsAnIoError) {
  const Outcome r = run({"check", "-C", "no-such-folder"});
  // A folder that cannot be opened gives 2, unlike the 1 for problems found in one that can.
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("no-such-folder"), std::string::npos) << r.err;
}

class BackupTest : public XferTest {};

TEST_F(BackupTest, CopiesEveryDataFileIntoANewFolderAndNeverOverAnEarlierOne) {
  writeFolder({Child("AMY")});
  writeFile("notes.txt", "not a data file");
  // Taken before either backup, so it serves both to check the copies and to check that the
  // originals were left alone.
  const auto before = snapshot();

  const Outcome first = run({"backup", "backups/nested"});  // made, parents too
  ASSERT_EQ(first.code, 0) << first.err;
  const std::filesystem::path folder = dir() / "backups/nested/BRELO-19970301-093000";
  EXPECT_EQ(first.out, folder.string() + "\n");
  const Outcome second = run({"backup", "backups/nested"});  // same second: a new name
  ASSERT_EQ(second.code, 0) << second.err;
  EXPECT_EQ(second.out, folder.string() + "-2\n");

  for (const char* name : {"BRELOINF.400", "MYINFO.400", "CURRPRNT.400", "BRELOMNU.400"}) {
    const auto copy = folder / name;
    ASSERT_TRUE(std::filesystem::exists(copy)) << name;
    // The snapshot reaches into subfolders and names files by their path below the folder.
    EXPECT_EQ(snapshot()[std::string("backups/nested/BRELO-19970301-093000/") + name],
              before.at(name));
    struct stat st {};
    ASSERT_EQ(::stat(copy.c_str(), &st), 0);
    // The copies hold the children's data, so only the owner may read or write them.
    EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(folder / "notes.txt"));
  // The folder now holds the backups too, so the earlier files are compared one by one and not the
  // snapshots as a whole.
  for (const auto& [name, bytes] : before) EXPECT_EQ(snapshot().at(name), bytes) << name;
}

// A script takes the backup by the name printed: one that cannot be printed is a failure.
TEST_F(BackupTest, ANameThatCannotBeWrittenFailsTheBackup) {
  writeFolder({Child("AMY")});
  // A stream without a buffer is bad from the start, so whatever is written to it fails. RunXfer
  // is called directly to be given this stream.
  std::ostream broken(nullptr);
  std::ostringstream err;
  const std::vector<std::string_view> args{"backup", "saved"};
  EXPECT_EQ(xfer::RunXfer(args, xfer::Console{broken, err, clock, dir()}), 1);
  // The backup itself was made, and the error output is the only place left that tells where it
  // is.
  const std::string folder = (dir() / "saved/BRELO-19970301-093000").string();
  EXPECT_NE(err.str().find("the backup was made in " + folder +
                           ", but its name could not be written to standard output"),
            std::string::npos)
      << err.str();
}

TEST_F(BackupTest, IntoAnExistingFolderAndFailuresLeaveNoHalfBackup) {
  writeFolder({Child("AMY")});
  std::filesystem::create_directory(dir() / "existing");
  writeFile("existing/keep.txt", "mine");
  const Outcome r = run({"backup", "existing"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(readFile("existing/keep.txt"), "mine");

  // A plain file already has the name, so no folder can be made there.
  writeFile("blocked", "a file where the folder should be");
  const Outcome blocked = run({"backup", "blocked"});
  EXPECT_EQ(blocked.code, 1);
  EXPECT_NE(blocked.err.find("backup failed: cannot make the backup folder"), std::string::npos)
      << blocked.err;
}

// A data file rewritten in place all the time it is copied (each version another digit)
// is never copied half old, half new: a backup holds one whole version of it, or fails
// saying so and leaves no folder behind. Which of the two a run gives depends on when the
// writer runs, so the backup is taken until one has failed.
TEST_F(BackupTest, ASourceThatKeepsChangingWhileCopiedFailsTheBackup) {
  writeFolder({Child("AMY")});
  const std::filesystem::path busy = dir() / "BUSY.400";
  // Every version has this same length, so a mixed copy cannot be told by its size, only by its
  // bytes.
  constexpr std::size_t kSize = 64 * 1024;
  writeFile("BUSY.400", std::string(kSize, '0'));
  // The two threads share these: stop ends the writer, and versions tells the test that the
  // writing is under way before the first backup.
  std::atomic<bool> stop = false;
  std::atomic<unsigned> versions = 0;
  std::thread writer([&] {
    // Opened without truncation and always written from offset 0, so the file keeps its size and
    // its old bytes are replaced in place.
    const platform::UniqueFd fd(::open(busy.c_str(), O_WRONLY | O_CLOEXEC));
    for (unsigned n = 1; !stop; ++n) {
      // A version is one character repeated. It differs from the one before it and comes round
      // again after 64 versions, so two characters in one copy mean two versions.
      const std::string version(kSize, static_cast<char>('0' + n % 64));
      if (::pwrite(fd.get(), version.data(), version.size(), 0) < 0) break;
      versions = n;
    }
  });
  while (versions < 2) std::this_thread::yield();
  int failed = 0;
  for (int attempt = 0; attempt < 200 && failed == 0; ++attempt) {
    // Each attempt gets a root of its own, so the backup has its plain name without "-2" and a
    // leftover belongs to this attempt.
    const std::filesystem::path root = dir() / ("backups" + std::to_string(attempt));
    const Outcome r = run({"backup", root.string()});
    if (r.code == 0) {
      const std::string copy =
          readFile(root.filename().string() + "/BRELO-19970301-093000/BUSY.400");
      // The size comes first, because the next line reads the first byte and an empty copy has
      // none.
      ASSERT_EQ(copy.size(), kSize);
      EXPECT_EQ(copy, std::string(kSize, copy[0])) << "a copy of two versions";
      continue;
    }
    ++failed;
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("BUSY.400 kept changing while it was copied"), std::string::npos) << r.err;
    // The root that was made for the backup may stay, but nothing may be left in it.
    EXPECT_TRUE(std::filesystem::is_empty(root));
  }
  // Set before the join, which would otherwise wait forever. The writer uses this function's
  // variables by reference and must have ended before they go.
  stop = true;
  writer.join();
  EXPECT_EQ(failed, 1) << "no backup noticed the changes";
}

// What a backup could not copy as it stands refuses it, by itself and before a change:
// nothing of a backup is made, and the message names the entries.
TEST_F(BackupTest, RefusesTwoSpellingsOfADataFileAndWhatIsNotAPlainFile) {
  namespace fs = std::filesystem;
  struct Case {
    const char* name;
    void (*make)(const fs::path&);
    std::string says;
  };
  const Case cases[] = {
      {"Breloinf.400",
       [](const fs::path& p) { fs::copy_file(p.parent_path() / "BRELOINF.400", p); },
       "\"BRELOINF.400\" and \"Breloinf.400\""},
      {"BRELONOT.400", MakeFifo, "BRELONOT.400 is a FIFO, not a plain file"},
      {"OLD.400", [](const fs::path& p) { fs::create_directory(p); },
       "OLD.400 is a folder, not a plain file"},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh folder with one child and then gets its one offending entry.
    writeFolder({Child("AMY")});
    const std::string children = readFile("BRELOINF.400");
    c.make(dir() / c.name);
    // Archiving makes a backup before its change, so it must refuse for the same reason. The first
    // list is written as a vector so that the loop's type can be deduced; the second follows it.
    for (const auto& args : {std::vector<std::string_view>{"backup", "backups"},
                             {"archive", "--child", "amy", "--backup-dir", "backups"}}) {
      const Outcome r = run(args);
      EXPECT_EQ(r.code, 1) << c.name << " " << args[0];
      EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
      // The refusal comes before anything is made, so even the outer folder is missing.
      EXPECT_FALSE(fs::exists(dir() / "backups")) << c.name << " " << args[0];
      EXPECT_EQ(readFile("BRELOINF.400"), children);
    }
    // Otherwise the next case would meet this entry as well as its own.
    fs::remove(dir() / c.name);
  }
}

}  // namespace
}  // namespace xfer_test
