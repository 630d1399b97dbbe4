// The reading commands run beside a writing command without a lock, and what they read is
// the folder at one moment: all its files before the change or all of them after it.
#include <cerrno>
#include <string>
#include <vector>

#include "platform/replace_together.h"
#include "records/data_files.h"
#include "tests/xfer/writing_fixture.h"

namespace xfer_test {
namespace {

class OneMomentTest : public XferTest {
 protected:
  void SetUp() override {
    std::vector<records::ChildRecord> children{FormChild("AMY"), FormChild("BOB")};
    for (auto& child : children) {
      AddPayment(child, {"Mar 15, 1995", "03131995", "03171995", 100, 0});
      AddPayment(child, {"Mar 15, 1996", "03111996", "03151996", 120, 0});
    }
    writeFolder(children);
    before = snapshot();
    ASSERT_EQ(run({"close-year", "1995", "--no-backup"}).code, 0);
    for (const auto& [name, bytes] : DataFiles(snapshot())) {
      if (before.count(name) == 0 || before.at(name) != bytes)
        closeYear.push_back({dir() / name, std::vector<std::uint8_t>(bytes.begin(), bytes.end())});
    }
    ASSERT_EQ(closeYear.size(), 2u);  // the child file and the new payment history
    closed = snapshot();
    putBack();
  }
  void putBack() {
    for (const platform::FileChange& change : closeYear) std::filesystem::remove(change.target);
    for (const auto& [name, bytes] : before) writeFile(name, bytes);
  }
  // The close-year's renames, stopped after the first as a crash would stop them.
  void beginCloseYear() const {
    int renames = 0;
    const platform::ChangeSteps stopping{[&renames](const auto& from, const auto& to) {
      return ++renames == 2 ? EIO : platform::SystemSteps().rename(from, to);
    }};
    ASSERT_EQ(platform::ReplaceTogether(dir(), closeYear, records::kFolderPrograms, stopping).state,
              platform::ChangeOutcome::Pending);
  }
  void finishCloseYear() const {
    ASSERT_TRUE(platform::FinishInterruptedChange(dir(), records::kDataFolderFiles,
                                                  records::kRemovableFiles,
                                                  records::kFolderPrograms.staged));
  }

  // Runs the command on the old files while close-year renames them: its renames begin
  // (and stop after the first) just before the folder's listing of that number, and are
  // finished while the reader pauses.
  Outcome runMeetingCloseYear(const std::vector<std::string_view>& args, int listing) {
    putBack();
    int listings = 0;
    folderSteps.list = [&](const std::filesystem::path& folder, std::vector<std::string>& names) {
      if (++listings == listing) beginCloseYear();
      return platform::ReadFolderNames(folder, names);
    };
    folderSteps.pause = [&](int) { finishCloseYear(); };
    const Outcome r = run(args);
    folderSteps = {};
    return r;
  }

  std::map<std::string, std::string> before, closed;
  std::vector<platform::FileChange> closeYear;
};

TEST_F(OneMomentTest, ReadersMeetingAChangeReadTheFilesAfterItNeverHalfOfEach) {
  for (const std::vector<std::string_view>& args :
       {std::vector<std::string_view>{"check"}, {"export", "payments"}, {"statement", "1995"}}) {
    // What the command says of the folder once the change is made.
    for (const auto& [name, bytes] : closed) writeFile(name, bytes);
    const Outcome after = run(args);
    ASSERT_EQ(after.code, 0) << args[0] << after.err;
    for (int listing : {1, 2}) {
      const Outcome r = runMeetingCloseYear(args, listing);
      EXPECT_EQ(r.code, 0) << args[0] << " at listing " << listing << "\n" << r.err;
      EXPECT_EQ(r.out, after.out) << args[0] << " at listing " << listing;
    }
  }
}

TEST_F(OneMomentTest, ABackupTakenDuringAChangeHoldsEveryFileAfterIt) {
  for (int listing : {1, 2}) {
    const Outcome r = runMeetingCloseYear({"backup", "saved"}, listing);
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string folder =
        std::filesystem::path(r.out.substr(0, r.out.find('\n'))).lexically_relative(dir()).string();
    for (const auto& [name, bytes] : DataFiles(closed)) {
      if (!name.ends_with(".400") || name.find('/') != std::string::npos) continue;
      EXPECT_EQ(readFile(folder + "/" + name), bytes) << name << " at listing " << listing;
    }
  }
}

TEST_F(OneMomentTest, AChangeLeftInterruptedIsReportedByCheckAndRefusedByTheOthers) {
  beginCloseYear();
  folderSteps.pause = [](int) {};
  const Outcome checked = run({"check"});
  EXPECT_EQ(checked.code, 1);
  EXPECT_NE(checked.out.find("BRELO4.JNL: a change of its files is under way or was interrupted"),
            std::string::npos)
      << checked.out;
  for (const std::vector<std::string_view>& args :
       {std::vector<std::string_view>{"export", "payments"},
        {"statement", "1995"},
        {"backup", "b"}}) {
    const Outcome r = run(args);
    EXPECT_EQ(r.code, 1) << args[0];
    EXPECT_EQ(r.out, "") << args[0];
    EXPECT_NE(r.err.find("so its files may be half changed"), std::string::npos) << r.err;
  }
  EXPECT_FALSE(std::filesystem::exists(dir() / "b"));
}

// A folder copied through a medium that changes case holds "brelo4.jnl": still a change
// decided, never taken for none, or its staged file would be removed with the payments.
TEST_F(OneMomentTest, AJournalSpelledInAnotherCaseIsAChangeStillToFinish) {
  beginCloseYear();
  std::filesystem::rename(dir() / platform::kJournalFileName, dir() / "brelo4.jnl");
  const auto interrupted = DataFiles(snapshot());
  folderSteps.pause = [](int) {};
  const Outcome checked = run({"check"});
  EXPECT_EQ(checked.code, 1);
  EXPECT_NE(checked.out.find("was interrupted (" + (dir() / "brelo4.jnl").string() + ")"),
            std::string::npos)
      << checked.out;
  for (const std::vector<std::string_view>& args :
       {std::vector<std::string_view>{"close-year", "1995", "--no-backup"},
        {"import", "children", "none.csv", "--no-backup"}}) {
    const Outcome r = run(args);
    EXPECT_EQ(r.code, 1) << args[0];
    EXPECT_NE(r.err.find("is there as " + (dir() / "brelo4.jnl").string() + ", not as BRELO4.JNL"),
              std::string::npos)
        << r.err;
    EXPECT_TRUE(DataFiles(snapshot()) == interrupted) << args[0] << " changed the files";
  }
  std::filesystem::rename(dir() / "brelo4.jnl", dir() / platform::kJournalFileName);
  ASSERT_EQ(run({"check"}).code, 1);
  ASSERT_EQ(run({"close-year", "1995", "--no-backup"}).code, 0);
  EXPECT_TRUE(DataFiles(snapshot()) == DataFiles(closed)) << "the change was not finished";
}

}  // namespace
}  // namespace xfer_test
