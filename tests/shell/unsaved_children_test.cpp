// A child file save that failed (a file-size limit stands for the full disk) is not
// forgotten: at exit and before the next change the user tries it again or gives it up.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "kit/keys.h"
#include "shell/program.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/golden.h"

namespace {

using shell_testing::FileSizeLimit;
using shell_testing::ShellFixture;
namespace key = kit::key;

constexpr std::size_t kChildSize = 5033;
constexpr rlim_t kTooSmall = 1000;  // less than one child record

class UnsavedChildrenTest : public testing::Test, public ShellFixture {
 protected:
  UnsavedChildrenTest() {
    installDistribution();
    limit.emplace(kTooSmall);
  }

  // Edit > Add a child: the name, then Save; a failed save's box is closed with Enter.
  void add(std::string_view name, bool fails) {
    press('e');
    press('a');
    type(name);
    press(key::Alt('S'));
    if (fails) press(key::Enter);
  }
  // A wait during which the disk gets room again.
  void liftLimit() {
    backend.pushHappening([this] { limit.reset(); });
  }
  // A wait that only keeps the screen then shown.
  void look() {
    backend.pushHappening([this] {
      seen = backend.shown().textDump();
      seenGolden = testing_support::ScreenGoldenText(backend.shown());
    });
  }
  bool seenShows(std::string_view text) const { return seen.find(text) != std::string::npos; }
  std::string childFile() const { return dir.readFile("BRELOINF.400"); }
  std::string nameInFile(std::size_t k) const { return childFile().substr(k * kChildSize + 1, 3); }

  std::optional<FileSizeLimit> limit;
  std::string seen, seenGolden;
};

TEST_F(UnsavedChildrenTest, ExitOffersTheSaveAgainAndItSucceedsOnceThereIsRoom) {
  add("Zoe", true);
  press(key::Alt('X'));
  look();
  liftLimit();
  press(key::Alt('T'));
  const shell::ProgramEnd end = shell::RunProgram(state);
  EXPECT_TRUE(seenShows("NOT SAVED")) << seen;
  EXPECT_TRUE(seenShows("is not on disk")) << seen;
  EXPECT_TRUE(seenShows("File too large")) << seen;
  EXPECT_TRUE(seenShows("Try the save again")) << seen;
  EXPECT_TRUE(seenShows("BRELO ends and the change is lost")) << seen;
  testing_support::ExpectGolden("shell/not_saved_at_exit.txt", seenGolden);
  EXPECT_EQ(end.exitCode, 0);
  EXPECT_EQ(backend.pending(), 0u);
  ASSERT_EQ(childFile().size(), kChildSize);
  EXPECT_EQ(nameInFile(0), "ZOE");
}

TEST_F(UnsavedChildrenTest, ExitLeavingWithoutItEndsWithTheOldFile) {
  add("Zoe", true);
  press(key::Alt('X'));
  press(key::Alt('L'));
  const shell::ProgramEnd end = shell::RunProgram(state);
  EXPECT_EQ(end.exitCode, 0);
  EXPECT_EQ(backend.pending(), 0u);
  EXPECT_EQ(childFile(), "");
}

TEST_F(UnsavedChildrenTest, EscAtExitGoesBackToTheMenuAndTheQuestionComesAgain) {
  add("Zoe", true);
  press(key::Alt('X'));
  press(key::Esc);
  look();  // back in the menu
  press(key::Alt('X'));
  liftLimit();
  press(key::Alt('T'));
  const shell::ProgramEnd end = shell::RunProgram(state);
  EXPECT_FALSE(seenShows("NOT SAVED")) << seen;
  EXPECT_EQ(end.exitCode, 0);
  EXPECT_EQ(nameInFile(0), "ZOE");
}

TEST_F(UnsavedChildrenTest, ARetryThatFailsAgainSaysSoAndAsksAgain) {
  add("Zoe", true);
  press(key::Alt('X'));
  press(key::Alt('T'));
  press(key::Enter);  // the box of the failed save
  look();
  press(key::Alt('L'));
  const shell::ProgramEnd end = shell::RunProgram(state);
  EXPECT_TRUE(seenShows("tried again and failed once more")) << seen;
  EXPECT_EQ(end.exitCode, 0);
  EXPECT_EQ(childFile(), "");
}

TEST_F(UnsavedChildrenTest, TheNextAddFirstSavesTheLastChange) {
  add("Zoe", true);
  liftLimit();
  press('e');
  press('a');
  look();
  press(key::Alt('T'));  // the first child reaches the disk, then the form opens
  type("Amy");
  press(key::Alt('S'));
  press(key::Alt('X'));  // nothing left unsaved: no question
  const shell::ProgramEnd end = shell::RunProgram(state);
  EXPECT_TRUE(seenShows("the change is undone and BRELO goes on")) << seen;
  EXPECT_EQ(end.exitCode, 0);
  EXPECT_EQ(backend.pending(), 0u);
  ASSERT_EQ(childFile().size(), 2 * kChildSize);
  EXPECT_EQ(nameInFile(0), "AMY");
  EXPECT_EQ(nameInFile(1), "ZOE");
}

TEST_F(UnsavedChildrenTest, TheNextAddWithoutTheLastChangeUndoesIt) {
  add("Zoe", true);
  liftLimit();
  press('e');
  press('a');
  press(key::Alt('L'));  // Zoe is dropped from the roster
  type("Amy");
  press(key::Alt('S'));
  press(key::Alt('X'));
  const shell::ProgramEnd end = shell::RunProgram(state);
  EXPECT_EQ(end.exitCode, 0);
  EXPECT_EQ(backend.pending(), 0u);
  ASSERT_EQ(childFile().size(), kChildSize);
  EXPECT_EQ(nameInFile(0), "AMY");
  EXPECT_EQ(state.roster.count(), 1u);
}

}  // namespace
