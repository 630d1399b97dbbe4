// The accounts' two data files. "BRELOLED.400": one fixed 202-byte record per entry,
// appended in the order they were made, never rewritten, no header. "BRELOFAM.400": one
// fixed 339-byte record per family, in the order the families were made, rewritten whole
// when a family changes. Amounts are whole cents in a signed 64-bit little-endian integer.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "ledger/account.h"
#include "ledger/family_change.h"
#include "records/byte_record.h"

namespace records {

constexpr std::size_t kEntryRecordSize = 202;
constexpr std::size_t kFamilyRecordSize = 339;
constexpr std::size_t kFamilyChildren = ledger::kMostChildren;

namespace entry {
constexpr std::size_t number = 0;          // 32-bit, 1, 2, ...
constexpr StringField date{4, 8};          // picture digits MMDDYYYY
constexpr std::size_t kind = 13;           // ledger::EntryKind
constexpr std::size_t method = 14;         // ledger::Method
constexpr StringField account{15, 25};     // for an entry that names no child
constexpr StringField child{41, 25};       // as the child's record holds it
constexpr StringField text{67, 40};        // "Tuition Mar 11-15", a reversal's reason
constexpr std::size_t amount = 108;        // 64-bit cents
constexpr StringField reference{116, 20};  // a cheque's number
constexpr std::size_t receipt = 137;       // 32-bit, 0 for none
constexpr std::size_t reverses = 141;      // 32-bit, 0 for none
constexpr StringField workstation{145, 20};
constexpr StringField user{166, 20};
constexpr StringField madeAt{187, 14};  // YYYYMMDDhhmmss
}  // namespace entry

namespace family {
constexpr StringField name{0, 25};
constexpr std::size_t count = 26;  // how many of the child fields hold a child
constexpr StringField Child(std::size_t k) {
  return {static_cast<std::uint16_t>(27 + 26 * k), 25};
}
}  // namespace family

// The longest texts the records keep; longer ones are refused where they are typed.
inline constexpr std::size_t kAccountNameWidth = 25;
inline constexpr std::size_t kEntryTextWidth = 40;
inline constexpr std::size_t kReferenceWidth = 20;

using EntryBytes = std::array<std::uint8_t, kEntryRecordSize>;
using FamilyBytes = std::array<std::uint8_t, kFamilyRecordSize>;

EntryBytes EntryRecordOf(const ledger::Entry& entry);
// The entry a record holds; none for a record that is no entry (a kind, method, date or
// time that cannot be).
std::optional<ledger::Entry> EntryOfRecord(std::span<const std::uint8_t> record);

FamilyBytes FamilyRecordOf(const ledger::Family& family);
std::optional<ledger::Family> FamilyOfRecord(std::span<const std::uint8_t> record);

}  // namespace records
