#include <filesystem>
#include <sstream>

#include "tests/xfer/xfer_fixture.h"
#include "xfer/field_text.h"
#include "xfer/message_filter.h"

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

}  // namespace
}  // namespace xfer_test
