#include "platform/run_error.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace platform {
namespace {

// One map for brelo4 and xfer4: a name too long, a link loop, too many open files and
// running out of memory each have their own number.
TEST(ErrorNumberOf, EachSystemErrorHasItsNumber) {
  const struct {
    int errnoValue, number;
  } cases[] = {
      {ENOENT, 2}, {ENOTDIR, 3}, {ENAMETOOLONG, 3}, {ELOOP, 3}, {EMFILE, 4},
      {ENFILE, 4}, {ENOMEM, 8},  {EACCES, 5},       {EPERM, 5}, {EISDIR, 5},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorNumberOf(c.errnoValue), c.number) << c.errnoValue;
}

TEST(PendingError, LaterFailureReplacesTheEarlierOneAndCheckThrowsIt) {
  PendingError errors;
  EXPECT_NO_THROW(errors.check());
  errors.fail(2, "opening CURRPRNT.400");
  errors.fail(103, "reading CURRPRNT.400");
  ASSERT_TRUE(errors.pending());
  try {
    errors.check();
    FAIL() << "no RunError";
  } catch (const RunError& e) {
    EXPECT_EQ(e.code(), 103);
    EXPECT_EQ(e.place(), "reading CURRPRNT.400");
    EXPECT_EQ(e.message(), "Runtime error 103 at reading CURRPRNT.400.");
    EXPECT_STREQ(e.what(), "Runtime error 103 at reading CURRPRNT.400.");
  }
}

}  // namespace
}  // namespace platform
