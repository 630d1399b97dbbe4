#include "kit/key_read.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

using kit::EmptyRead;
using Ms = std::chrono::milliseconds;

TEST(KeyRead, AnEmptyAnswerIsATimeoutARetryOrALostKeyboard) {
  const struct {
    const char* what;
    int error;
    int leftMs;
    EmptyRead want;
  } cases[] = {
      {"the wait ran out", 0, 0, EmptyRead::TimedOut},
      {"ran out a little early, as timers do", 0, 3, EmptyRead::TimedOut},
      {"ran out with an error left over from before", ENOTTY, 0, EmptyRead::TimedOut},
      {"a signal broke the wait off", EINTR, 700, EmptyRead::Retry},
      {"a signal at the very end", EINTR, 0, EmptyRead::Retry},
      {"a read that would block", EAGAIN, 400, EmptyRead::Retry},
      {"an I/O error", EIO, 950, EmptyRead::Failed},
      {"no terminal any more", EBADF, 999, EmptyRead::Failed},
      {"the end of the input", 0, 990, EmptyRead::Failed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(kit::ClassifyEmptyRead(c.error, Ms(c.leftMs)), c.want);
  }
}

TEST(KeyRead, TheFailureSaysWhy) {
  EXPECT_EQ(kit::KeyboardFailureText(EIO), "the keyboard cannot be read: Input/output error");
  EXPECT_EQ(kit::KeyboardFailureText(0),
            "the keyboard cannot be read: the terminal closed its input");
}

}  // namespace
