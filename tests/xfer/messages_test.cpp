#include <filesystem>
#include <sstream>

#include "tests/support/temp_dir.h"
#include "tests/xfer/xfer_fixture.h"
#include "xfer/cli/message_filter.h"
#include "xfer/formats/field_text.h"

namespace xfer_test {
namespace {

TEST(MessageText, ControlBytesAndMalformedUtf8AreShownEscaped) {
  const std::pair<std::string, std::string> cases[] = {
      {"\x1B[2J", "\\x1B[2J"},
      {"\x1B]0;title\x07", "\\x1B]0;title\\x07"},
      {"a\nb\rc\td", "a\\x0Ab\\x0Dc\\x09d"},
      {"\x7F", "\\x7F"},
      {"\xC2\x9B"
       "31m",
       "\\xC2\\x9B31m"},  // the one-character CSI, U+009B
      {"\x9B"
       "31m",
       "\\x9B31m"},  // a lone byte that is no UTF-8
      {"Caf\xC3\xA9 \xE2\x86\x90", "Caf\xC3\xA9 \xE2\x86\x90"},
      {"C:\\BRELO", "C:\\BRELO"},
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(xfer::MessageText(text), shown) << shown;
}

TEST(MessageFilter, KeepsTheLineBreaksOfMessagesAndSequencesWrittenInPieces) {
  std::ostringstream target;
  {
    xfer::MessageFilter filter(target);
    std::ostream err(&filter);
    err << "xfer4: \x1B[31m\nsecond \xC3" << std::flush;
    EXPECT_EQ(target.str(), "xfer4: \\x1B[31m\nsecond ");  // the open sequence waits
    err << "\xA9\n\xC3";
  }
  EXPECT_EQ(target.str(), "xfer4: \\x1B[31m\nsecond \xC3\xA9\n\\xC3");
}

// A link's target is text of the file system: the message names it escaped.
TEST_F(XferTest, ALinkTargetIsNamedEscaped) {
  writeFolder({Child("AMY")});
  std::filesystem::remove(dir() / "BRELOINF.400");
  std::filesystem::create_symlink("gone\x1B[2J", dir() / "BRELOINF.400");
  const Outcome r = run({"export", "children"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err.find('\x1B'), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("is a link to gone\\x1B[2J, which does not exist"), std::string::npos)
      << r.err;
}

// Names from the data files and from a backup's folder reach the terminal on standard
// output too: a child's name as the screen shows it (code page 437 shows 0x1B as an
// arrow), a file name escaped.
TEST_F(XferTest, NamesInWhatACommandWouldChangeCannotDriveTheTerminal) {
  records::ChildRecord eve = Child("\x1B[2JEVE");
  AddPayment(eve, {"Mar 15, 1995", "03131995", "03171995", 100, 0});
  writeFolder({eve});
  const Outcome closed = run({"close-year", "1995", "--dry-run"});
  EXPECT_EQ(closed.code, 0) << closed.err;
  EXPECT_EQ(closed.out.find('\x1B'), std::string::npos) << closed.out;
  EXPECT_NE(closed.out.find("  \xE2\x86\x90[2JEVE: 1 payment entries of 1995"), std::string::npos)
      << closed.out;

  testing_support::TempDir backup;
  backup.writeFile("BRELOINF.400", readFile("BRELOINF.400"));
  backup.writeFile("\x1B[2J.400", "a file of the user's");
  const Outcome restored = run({"restore", backup.path().string(), "--force", "--dry-run"});
  EXPECT_EQ(restored.code, 0) << restored.err;
  EXPECT_EQ(restored.out.find('\x1B'), std::string::npos) << restored.out;
  EXPECT_NE(restored.out.find("\\x1B[2J.400 stays in the backup"), std::string::npos)
      << restored.out;
}

}  // namespace
}  // namespace xfer_test
