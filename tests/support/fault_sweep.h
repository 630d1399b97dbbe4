// Sweeps of one system fault over every call an operation makes through the platform's
// seam: the n-th call fails with an errno, or the process ends there, for n = 1, 2, ...
// until the operation runs without reaching n.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "platform/system_calls.h"

namespace testing_support {

// More calls than any swept path makes: a sweep that gets here never ends by itself.
inline constexpr std::uint64_t kSweepLimit = 5000;

// For n = 1, 2, ...: `operation` runs with the n-th call (of the kind `only`, when given)
// failing with `error` (and, `onward`, every call after it), then `check` looks at what it left,
// told which call failed (in words, for its messages). The sweep ends at the first run that makes
// fewer than n calls, which is checked too.
inline void SweepFailingCalls(int error, std::optional<platform::sys::Call> only,
                              const std::function<void()>& operation,
                              const std::function<void(const std::string& failed)>& check,
                              bool onward = false) {
  for (std::uint64_t n = 1; n < kSweepLimit; ++n) {
    platform::sys::Fault fault = platform::sys::Fault::Failing(n, error, only);
    fault.onward = onward;
    {
      const platform::sys::SystemFault armed(fault);
      operation();
    }
    const std::string failed =
        fault.failed ? "call " + std::to_string(n) + " (" + platform::sys::CallName(*fault.failed) +
                           ") failing with " + std::to_string(error) + (onward ? " onward" : "")
                     : "no call failing";
    check(failed);
    if (!fault.failed) {
      EXPECT_GT(n, 1u) << "the operation made no call through the seam";
      return;
    }
  }
  ADD_FAILURE() << "the sweep did not end";
}

// For n = 1, 2, ...: `operation` runs in a forked child that ends at its n-th call that
// may change the files (ending it at any other call leaves the same), and `recover` then
// runs here, told where the child ended. The sweep ends at the first child
// that finishes without reaching n (after `recover` has looked at what it left as well).
inline void SweepEndingCalls(const std::function<void()>& operation,
                             const std::function<void(const std::string& ended)>& recover) {
  for (std::uint64_t n = 1; n < kSweepLimit; ++n) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      platform::sys::Fault fault = platform::sys::Fault::Ending(n, true);
      {
        const platform::sys::SystemFault armed(fault);
        operation();
      }
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the operation ended otherwise at call " << n;
    const int code = WEXITSTATUS(status);
    ASSERT_TRUE(code == 0 || code == platform::sys::kEndedByFault)
        << "the operation ended with " << code << " at call " << n;
    const bool ended = code == platform::sys::kEndedByFault;
    recover(ended ? "the process ended at call " + std::to_string(n) : "the process ran whole");
    if (!ended) {
      EXPECT_GT(n, 1u) << "the operation made no call through the seam";
      return;
    }
  }
  ADD_FAILURE() << "the sweep did not end";
}

}  // namespace testing_support
