// Typed access to fields of fixed-layout byte records: short strings (a length byte and N
// characters), 6-byte reals, 80-bit reals, singles and little-endian integers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "records/real48.h"

namespace records {

// A string[N] at `offset`: N+1 bytes.
struct StringField {
  std::uint16_t offset;
  std::uint8_t capacity;  // N
};

// Reads the stored length byte unchanged (the blank state's 32 included) and that many
// bytes after it; never reads past the end of the record (missing bytes read as spaces).
std::string ReadString(std::span<const std::uint8_t> record, StringField f);
// The field's characters as a person typed them: cut to the field's width, trailing spaces
// dropped; StoredView gives the same characters where the record holds them.
std::string StoredText(std::span<const std::uint8_t> record, StringField f);
std::string_view StoredView(std::span<const std::uint8_t> record, StringField f);
// Stores the text cut to N characters, with its own length.
void StoreCut(std::span<std::uint8_t> record, StringField f, std::string_view text);
// Stores the text padded with spaces (or cut) to exactly N characters, length byte N.
void StorePadded(std::span<std::uint8_t> record, StringField f, std::string_view text);

long double ReadReal48(std::span<const std::uint8_t> record, std::size_t offset);
void StoreReal48(std::span<std::uint8_t> record, std::size_t offset, long double x);
long double ReadExtended80(std::span<const std::uint8_t> record, std::size_t offset);
void StoreExtended80(std::span<std::uint8_t> record, std::size_t offset, long double x);
// IEEE binary32, rounded to nearest when stored.
float ReadSingle(std::span<const std::uint8_t> record, std::size_t offset);
void StoreSingle(std::span<std::uint8_t> record, std::size_t offset, float x);
std::int16_t ReadInt16(std::span<const std::uint8_t> record, std::size_t offset);
void StoreInt16(std::span<std::uint8_t> record, std::size_t offset, std::int16_t v);
std::uint32_t ReadUint32(std::span<const std::uint8_t> record, std::size_t offset);
void StoreUint32(std::span<std::uint8_t> record, std::size_t offset, std::uint32_t v);

}  // namespace records
