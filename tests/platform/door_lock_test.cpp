/*
 * Takes shared and exclusive holds on one folder and checks which are refused. Shared holds
 * exclude an exclusive one and the reverse, and each lasts as long as its object, so the inner
 * scopes are what release them.
 */
#include "platform/door_lock.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace {

using platform::DoorLock;

// These texts reappear in the refusals: the first two tell a writer what is open, the third tells
// a door who is writing.
constexpr platform::DoorPrograms kPrograms{"A door is open", "door --open", "A writer"};

TEST(DoorLock, DoorsShareTheFolderAndAWriterExcludesThem) {
  testing_support::TempDir dir;
  {
    // Everything happens in one process, so the lock must work between two holds of the same
    // process too.
    auto first = DoorLock::Share(dir.path(), "The door cannot open", kPrograms);
    auto second = DoorLock::Share(dir.path(), "The door cannot open", kPrograms);
    ASSERT_TRUE(first.ok() && second.ok());
    const auto writer = DoorLock::Exclude(dir.path(), "writer", kPrograms);
    ASSERT_FALSE(writer.ok());
    EXPECT_NE(writer.message().find("A door is open in " + dir.path().string() + " (door --open)."),
              std::string::npos)
        << writer.message();
  }
  {
    auto writer = DoorLock::Exclude(dir.path(), "writer", kPrograms);
    ASSERT_TRUE(writer.ok()) << writer.message();
    const auto door = DoorLock::Share(dir.path(), "The door cannot open", kPrograms);
    ASSERT_FALSE(door.ok());
    EXPECT_NE(door.message().find("A writer is changing the data files"), std::string::npos);
  }
  EXPECT_TRUE(DoorLock::Share(dir.path(), "The door cannot open", kPrograms).ok());
}

}  // namespace
