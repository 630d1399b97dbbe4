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
    int earlierEarly;  // early empty answers just before, in a row
    EmptyRead want;
  } cases[] = {
      {"the wait ran out", 0, 0, 0, EmptyRead::TimedOut},
      {"ran out a little early, as timers do", 0, 3, 0, EmptyRead::TimedOut},
      {"ran out with an error left over from before", ENOTTY, 0, 0, EmptyRead::TimedOut},
      {"a signal broke the wait off", EINTR, 700, 0, EmptyRead::Retry},
      {"a signal at the very end", EINTR, 0, 0, EmptyRead::Retry},
      {"a read that would block", EAGAIN, 400, 0, EmptyRead::Retry},
      {"an I/O error", EIO, 950, 0, EmptyRead::Failed},
      {"an I/O error after early answers", EIO, 950, 2, EmptyRead::Failed},
      {"no terminal any more", EBADF, 999, 0, EmptyRead::Failed},
      // The terminal library clears errno after a read broken off by a signal: one early
      // empty answer is read again, and only an input that keeps answering empty is closed.
      {"a read broken off by a signal, errno lost", 0, 990, 0, EmptyRead::Retry},
      {"early again", 0, 990, kit::kEarlyEmptyRetries - 1, EmptyRead::Retry},
      {"the end of the input", 0, 990, kit::kEarlyEmptyRetries, EmptyRead::Failed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(kit::ClassifyEmptyRead(c.error, Ms(c.leftMs), c.earlierEarly), c.want);
  }
}

TEST(KeyRead, TheFailureSaysWhy) {
  EXPECT_EQ(kit::KeyboardFailureText(EIO), "the keyboard cannot be read: Input/output error");
  EXPECT_EQ(kit::KeyboardFailureText(0),
            "the keyboard cannot be read: the terminal closed its input");
}

}  // namespace
