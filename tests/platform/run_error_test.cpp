#include "platform/run_error.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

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
