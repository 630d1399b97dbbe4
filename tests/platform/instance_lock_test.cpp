/*
 * Checks that a lock on a directory refuses a second taker while the first is held, and that the
 * refusal names the holder. The lock lasts as long as the object Acquire returns, so scopes and
 * temporaries decide here when it is given up. Tests that need a real directory make their own,
 * which keeps them from blocking each other.
 */
#include "platform/instance_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/temp_dir.h"

namespace {

TEST(InstanceLock, SecondCopyInTheSameDirectoryIsRefusedUntilTheFirstEnds) {
  testing_support::TempDir dir;
  {
    // `first` is destroyed at this block's closing brace; only that lets the last Acquire of the
    // test succeed.
    auto first = platform::InstanceLock::Acquire(dir.path(), "test", "another test");
    ASSERT_TRUE(first.ok());
    auto second = platform::InstanceLock::Acquire(dir.path(), "test", "another test");
    ASSERT_TRUE(!second.ok());
    EXPECT_NE(second.message().find("already running"), std::string::npos);

    // The same name passed for another directory is accepted: the lock goes by directory.
    testing_support::TempDir other;
    EXPECT_TRUE(platform::InstanceLock::Acquire(other.path(), "test", "another test").ok());
  }
  EXPECT_TRUE(platform::InstanceLock::Acquire(dir.path(), "test", "another test").ok());
}

TEST(InstanceLock, TheOneRefusedIsToldWhoHoldsTheFolder) {
  testing_support::TempDir dir;
  auto xfer = platform::InstanceLock::Acquire(dir.path(), "xfer4 close-year", "another test");
  ASSERT_TRUE(xfer.ok());
  auto brelo = platform::InstanceLock::Acquire(dir.path(), "test", "another test");
  ASSERT_TRUE(!brelo.ok());
  // Searching backwards from position 0 can match only at the start, so the message must begin
  // with the holder's name.
  EXPECT_EQ(brelo.message().rfind("xfer4 close-year is already running in ", 0), 0u);
}

TEST(InstanceLock, TheLockFileNamesOnlyTheLastHolder) {
  testing_support::TempDir dir;
  // One holder after the other: nothing of the first one's longer line is left.
  ASSERT_TRUE(platform::InstanceLock::Acquire(dir.path(), "xfer4 close-year", "another test").ok());
  ASSERT_TRUE(platform::InstanceLock::Acquire(dir.path(), "BRELO 4", "another test").ok());
  EXPECT_EQ(dir.readFile(platform::kProgramLockName), "BRELO 4\n");
}

TEST(InstanceLock, LockFileIsTheOwnersOnly) {
  testing_support::TempDir dir;
  auto lock = platform::InstanceLock::Acquire(dir.path(), "test", "another test");
  struct stat info {};
  ASSERT_EQ(::stat((dir.path() / platform::kProgramLockName).c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(InstanceLock, UnwritableDirectoryIsReportedNotCrashedOn) {
  const auto refusal =
      platform::InstanceLock::Acquire("/nonexistent-brelo-dir", "test", "another test");
  ASSERT_TRUE(!refusal.ok());
  EXPECT_NE(refusal.message().find("cannot"), std::string::npos);
}

}  // namespace
