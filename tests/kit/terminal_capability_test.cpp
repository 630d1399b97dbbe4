/*
 * Checks that a terminal type yields no problem when it is usable, and otherwise a reason that
 * fits on one line.
 */
#include "kit/terminal_capability.h"

#include <gtest/gtest.h>

namespace kit {
namespace {

TEST(TerminalCapability, OnlyAKnownTerminalThatMovesTheCursorIsUsable) {
  struct Case {
    const char* term;
    const char* problem;  // a part of the reason, or nullptr when usable
  };
  const Case cases[] = {
      {"xterm", nullptr},
      {"xterm-mono", nullptr},
      {"dumb", "this terminal cannot move the cursor (TERM=dumb)"},
      {"no-such-terminal-here", "the terminal type TERM=no-such-terminal-here is not known here"},
      {"", "no terminal type is set"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    const std::optional<std::string> problem = TerminalTypeProblem(c.term);
    if (c.problem == nullptr) {
      // The message after << is evaluated only if the check fails, so an empty optional is not
      // dereferenced here.
      EXPECT_FALSE(problem.has_value()) << *problem;
    } else {
      // ASSERT leaves the test at once, which protects the dereferences below.
      ASSERT_TRUE(problem.has_value());
      EXPECT_NE(problem->find(c.problem), std::string::npos) << *problem;
      EXPECT_EQ(problem->find('\n'), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace kit
