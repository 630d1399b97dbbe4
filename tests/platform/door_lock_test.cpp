#include "platform/door_lock.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace {

using platform::DoorLock;

TEST(DoorLock, DoorsShareTheFolderAndAWriterExcludesThem) {
  testing_support::TempDir dir;
  {
    auto first = DoorLock::Share(dir.path());
    auto second = DoorLock::Share(dir.path());
    ASSERT_TRUE(first.ok() && second.ok());
    const auto writer = DoorLock::Exclude(dir.path(), "xfer4 archive");
    ASSERT_FALSE(writer.ok());
    EXPECT_NE(writer.message().find("brelo4 --attendance"), std::string::npos) << writer.message();
  }
  {
    auto writer = DoorLock::Exclude(dir.path(), "xfer4 archive");
    ASSERT_TRUE(writer.ok()) << writer.message();
    const auto door = DoorLock::Share(dir.path());
    ASSERT_FALSE(door.ok());
    EXPECT_NE(door.message().find("xfer4 is changing the data files"), std::string::npos);
  }
  EXPECT_TRUE(DoorLock::Share(dir.path()).ok());
}

}  // namespace
