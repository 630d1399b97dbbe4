/*
 * Checks the functions that store and read fields at byte offsets of a record: strings with a
 * leading length byte, little-endian integers, singles and 48-bit reals. Most tests take a buffer
 * of spaces from Blank, store a value, then look at the raw bytes as well as at what the matching
 * read returns. A string field is an offset and a width, with the length byte at the offset and
 * the text after it.
 */
#include "records/byte_record.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "records/small_records.h"

namespace records {
namespace {

std::vector<std::uint8_t> Blank(std::size_t size) {
  return std::vector<std::uint8_t>(size, 0x20);
}

TEST(ByteRecord, BlankStringsReadAs32SpacesEvenPastTheirWidthAndTheRecordEnd) {
  ProviderRecord p;
  const StringField fields[] = {provider::dayCareName, provider::providerState,
                                provider::providerPhone, provider::providerSsn};
  // A blank length byte is 0x20, so 32 characters are read whatever the field's width.
  for (StringField f : fields) EXPECT_EQ(p.get(f), std::string(32, ' ')) << f.offset;

  auto bytes = Blank(158);
  // The length byte at 148 stays 32, but only the 9 bytes from 149 to 157 exist; the other 23
  // characters come back as spaces.
  for (std::size_t i = 149; i < 158; ++i) bytes[i] = 'x';
  EXPECT_EQ(ReadString(bytes, provider::providerSsn), std::string(9, 'x') + std::string(23, ' '));
}

TEST(ByteRecord, StoresPaddedOrCut) {
  auto bytes = Blank(300);
  StorePadded(bytes, {0, 25}, "Amy");
  EXPECT_EQ(bytes[0], 25);
  EXPECT_EQ(ReadString(bytes, {0, 25}), "Amy" + std::string(22, ' '));

  StoreCut(bytes, {239, 2}, "MI");
  EXPECT_EQ(bytes[239], 2);
  EXPECT_EQ(ReadString(bytes, {239, 2}), "MI");

  StoreCut(bytes, {100, 6}, "HOURLY");
  EXPECT_EQ(ReadString(bytes, {100, 6}), "HOURLY");

  StoreCut(bytes, {200, 4}, "abcdefgh");
  EXPECT_EQ(ReadString(bytes, {200, 4}), "abcd");
  // The four characters kept fill 201 to 204, so 205 is the first byte past the field.
  EXPECT_EQ(bytes[205], 0x20);

  StorePadded(bytes, {0, 25}, std::string(30, 'z'));
  EXPECT_EQ(ReadString(bytes, {0, 25}), std::string(25, 'z'));
  EXPECT_EQ(bytes[26], 0x20);
}

TEST(ByteRecord, CutStoreLeavesTheBytesAfterTheValue) {
  auto bytes = Blank(20);
  StoreCut(bytes, {0, 10}, "0514199012");
  StoreCut(bytes, {0, 10}, "0514");
  EXPECT_EQ(ReadString(bytes, {0, 10}), "0514");
  EXPECT_EQ(bytes[5], '1');
}

TEST(ByteRecord, NumbersAreLittleEndian) {
  auto bytes = Blank(16);
  StoreInt16(bytes, 0, -2);
  EXPECT_EQ(bytes[0], 0xFE);
  EXPECT_EQ(bytes[1], 0xFF);
  EXPECT_EQ(ReadInt16(bytes, 0), -2);
  // 0x2020 is 8224.
  EXPECT_EQ(ReadInt16(Blank(2), 0), 8224);

  StoreSingle(bytes, 2, 7.5f);
  EXPECT_EQ((std::array{bytes[2], bytes[3], bytes[4], bytes[5]}),
            (std::array<std::uint8_t, 4>{0x00, 0x00, 0xF0, 0x40}));
  EXPECT_EQ(ReadSingle(bytes, 2), 7.5f);

  StoreUint32(bytes, 8, 0x01020304u);
  EXPECT_EQ((std::array{bytes[8], bytes[9], bytes[10], bytes[11]}),
            (std::array<std::uint8_t, 4>{0x04, 0x03, 0x02, 0x01}));
  EXPECT_EQ(ReadUint32(bytes, 8), 0x01020304u);
  EXPECT_EQ(ReadUint32(Blank(4), 0), 0x20202020u);
  EXPECT_NEAR(ReadSingle(Blank(4), 0), 1.3563e-19f, 1e-23f);  // about 1.36e-19

  StoreReal48(bytes, 6, 12.5L);
  EXPECT_EQ(bytes[6], 0x84);
  EXPECT_EQ(ReadReal48(bytes, 6), 12.5L);
  // Six bytes from 12 would end at 18, past the 16 there are.
  EXPECT_THROW(StoreReal48(bytes, 12, 1.0L), std::out_of_range);
}

}  // namespace
}  // namespace records
