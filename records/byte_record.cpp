/*
 * Moves single fields between fixed-layout records and C++ values, keeping no state between calls.
 * Each access is bounds-checked first, so a field that does not fit throws std::out_of_range
 * before the record is touched. Numbers pass through a small byte array, which keeps their layout
 * independent of the host's byte order and alignment. Reading a string needs only its length byte
 * inside the record, while storing one needs room for the whole field.
 */
#include "records/byte_record.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

namespace records {

namespace {
void CheckFits(std::size_t recordSize, std::size_t offset, std::size_t size) {
  // Ending exactly at the record's end is allowed: 4 bytes at 110 fit a record of 114, at 111 they
  // throw.
  if (offset + size > recordSize) throw std::out_of_range("field outside its record");
}

template <std::size_t N>
std::array<std::uint8_t, N> Take(std::span<const std::uint8_t> record, std::size_t offset) {
  CheckFits(record.size(), offset, N);
  std::array<std::uint8_t, N> out;
  std::memcpy(out.data(), record.data() + offset, N);
  return out;
}

template <std::size_t N>
void Put(std::span<std::uint8_t> record, std::size_t offset, const std::array<std::uint8_t, N>& b) {
  CheckFits(record.size(), offset, N);
  std::memcpy(record.data() + offset, b.data(), N);
}
}  // namespace

std::string ReadString(std::span<const std::uint8_t> record, StringField f) {
  CheckFits(record.size(), f.offset, 1);
  const std::size_t length = record[f.offset];
  const std::size_t start = f.offset + 1u;
  // The capacity is not consulted. A length byte of 32 at offset 82 of a 114-byte record leaves 31
  // bytes to copy, and the last character stays a space.
  const std::size_t available = std::min(length, record.size() - start);
  std::string out(length, ' ');
  std::memcpy(out.data(), record.data() + start, available);
  return out;
}

std::string_view StoredView(std::span<const std::uint8_t> record, StringField f) {
  CheckFits(record.size(), f.offset, 1);
  const std::size_t start = f.offset + 1u;
  // Capping at the capacity keeps an oversized length byte from running into the next field. The
  // view points into the record, so it is valid only as long as those bytes are.
  std::string_view text(
      reinterpret_cast<const char*>(record.data()) + start,
      std::min<std::size_t>({record[f.offset], f.capacity, record.size() - start}));
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

std::string StoredText(std::span<const std::uint8_t> record, StringField f) {
  return std::string(StoredView(record, f));
}

void StoreCut(std::span<std::uint8_t> record, StringField f, std::string_view text) {
  CheckFits(record.size(), f.offset, f.capacity + 1u);
  const std::size_t n = std::min<std::size_t>(text.size(), f.capacity);
  record[f.offset] = static_cast<std::uint8_t>(n);
  // Bytes of the field beyond the text keep their old contents; the length byte is what hides them
  // from readers.
  std::memcpy(record.data() + f.offset + 1, text.data(), n);
}

void StorePadded(std::span<std::uint8_t> record, StringField f, std::string_view text) {
  CheckFits(record.size(), f.offset, f.capacity + 1u);
  const std::size_t n = std::min<std::size_t>(text.size(), f.capacity);
  record[f.offset] = f.capacity;
  std::memcpy(record.data() + f.offset + 1, text.data(), n);
  std::memset(record.data() + f.offset + 1 + n, ' ', f.capacity - n);
}

long double ReadReal48(std::span<const std::uint8_t> record, std::size_t offset) {
  return DecodeReal48(Take<6>(record, offset));
}

// The value is encoded before Put runs, so a failure in either leaves the record unchanged.
void StoreReal48(std::span<std::uint8_t> record, std::size_t offset, long double x) {
  Put(record, offset, EncodeReal48(x));
}

long double ReadExtended80(std::span<const std::uint8_t> record, std::size_t offset) {
  return DecodeExtended80(Take<10>(record, offset));
}

void StoreExtended80(std::span<std::uint8_t> record, std::size_t offset, long double x) {
  Put(record, offset, EncodeExtended80(x));
}

float ReadSingle(std::span<const std::uint8_t> record, std::size_t offset) {
  const auto b = Take<4>(record, offset);
  // The top byte is widened first because a shift by 24 could otherwise reach the sign bit of int.
  // Bytes 00 00 80 3F give 0x3F800000, which is 1.0.
  const std::uint32_t bits = b[0] | (b[1] << 8) | (b[2] << 16) | (std::uint32_t{b[3]} << 24);
  return std::bit_cast<float>(bits);
}

void StoreSingle(std::span<std::uint8_t> record, std::size_t offset, float x) {
  const auto bits = std::bit_cast<std::uint32_t>(x);
  Put(record, offset,
      std::array<std::uint8_t, 4>{
          static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
          static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)});
}

std::int16_t ReadInt16(std::span<const std::uint8_t> record, std::size_t offset) {
  const auto b = Take<2>(record, offset);
  // Bytes FE FF join to 65534, which becomes -2 as a signed value.
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(b[0] | (b[1] << 8)));
}

void StoreInt16(std::span<std::uint8_t> record, std::size_t offset, std::int16_t v) {
  const auto u = static_cast<std::uint16_t>(v);
  Put(record, offset,
      std::array<std::uint8_t, 2>{static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8)});
}

std::uint32_t ReadUint32(std::span<const std::uint8_t> record, std::size_t offset) {
  const auto b = Take<4>(record, offset);
  std::uint32_t n = 0;
  for (int k = 0; k < 4; ++k) n |= static_cast<std::uint32_t>(b[k]) << (8 * k);
  return n;
}

void StoreUint32(std::span<std::uint8_t> record, std::size_t offset, std::uint32_t v) {
  std::array<std::uint8_t, 4> b;
  // The lowest byte goes first: 0x01020304 is stored as 04 03 02 01.
  for (int k = 0; k < 4; ++k) b[k] = static_cast<std::uint8_t>(v >> (8 * k));
  Put(record, offset, b);
}

}  // namespace records
