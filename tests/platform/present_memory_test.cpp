/*
 * Checks that a memory block starts zeroed, can be written up to its last byte, and hands over its
 * address when moved, leaving the source empty.
 */
#include "platform/present_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <utility>

namespace {

TEST(PresentMemory, GivesZeroedWritableBytesAndMovesThem) {
  // 12293 bytes, no multiple of 4096, so the last byte checked lies past the third full 4096.
  platform::PresentMemory memory(3 * 4096 + 5);
  ASSERT_NE(memory.data(), nullptr);
  auto* bytes = static_cast<std::uint8_t*>(memory.data());
  EXPECT_EQ(bytes[0], 0);
  EXPECT_EQ(bytes[memory.size() - 1], 0);
  std::memset(bytes, 0x5a, memory.size());

  platform::PresentMemory moved(std::move(memory));
  EXPECT_EQ(memory.data(), nullptr);
  EXPECT_EQ(memory.size(), 0u);
  EXPECT_EQ(moved.data(), bytes);
  EXPECT_EQ(bytes[3 * 4096 + 4], 0x5a);

  platform::PresentMemory other(1);
  other = std::move(moved);
  EXPECT_EQ(other.data(), bytes);
  EXPECT_EQ(other.size(), 3 * 4096 + 5u);
}

TEST(PresentMemory, NoBytesIsNoMemory) {
  const platform::PresentMemory memory(0);
  EXPECT_EQ(memory.data(), nullptr);
  EXPECT_EQ(memory.size(), 0u);
}

}  // namespace
