// The day care's own record and the four invoice note lines.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "records/byte_record.h"

namespace records {

// Raw bytes of a fixed-size record, with string fields read and written in place. A new record is
// blanks throughout, so even its length bytes hold 32 and not 0.
template <std::size_t Size>
class BlankableRecord {
 public:
  using Bytes = std::array<std::uint8_t, Size>;
  static constexpr std::size_t kSize = Size;
  BlankableRecord() { bytes_.fill(0x20); }
  Bytes& bytes() { return bytes_; }
  const Bytes& bytes() const { return bytes_; }
  std::string get(StringField f) const { return ReadString(bytes_, f); }
  void setCut(StringField f, std::string_view text) { StoreCut(bytes_, f, text); }
  // Compares all the bytes, including those past the end of a stored string.
  bool operator==(const BlankableRecord&) const = default;

 private:
  Bytes bytes_;
};

namespace provider {
// Each field takes a length byte plus its capacity, so the next starts at offset + capacity + 1.
// The last ends at 148 + 1 + 9 = 158, the record's size.
constexpr StringField dayCareName{0, 25};
constexpr StringField providerName{26, 25};
constexpr StringField providerAddress{52, 25};
constexpr StringField providerCity{78, 20};
constexpr StringField providerState{99, 2};
constexpr StringField providerZip{102, 5};
constexpr StringField licenseNumber{108, 20};
constexpr StringField providerPhone{129, 18};
constexpr StringField providerSsn{148, 9};
}  // namespace provider

namespace notes {
constexpr StringField noteLine1{0, 45};
constexpr StringField noteLine2{46, 45};
constexpr StringField noteLine3{92, 45};
constexpr StringField noteLine4{138, 45};
// k runs from 1 to 4 and is not checked; line(3) gives offset 92.
constexpr StringField line(int k) {
  return {static_cast<std::uint16_t>(46 * (k - 1)), 45};
}
}  // namespace notes

using ProviderRecord = BlankableRecord<158>;
using NotesRecord = BlankableRecord<184>;

}  // namespace records
