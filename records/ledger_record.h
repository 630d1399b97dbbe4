// The accounts' data files. "BRELOLED.400": one fixed 202-byte record per entry, appended
// in the order they were made, never rewritten, no header; a billed entry (ledger::Billed)
// is its entry record followed by a billing detail record of the same size, which its kind
// byte tells from an entry. "BRELOFAM.400": one fixed 339-byte record per family, in the order
// the families were made, rewritten whole when a family changes. "BRELOBIL.400": the billing
// setup, fixed 96-byte records (the settings, then each payer, then each subsidy), rewritten
// whole when it changes. Amounts are whole cents in a signed 64-bit little-endian integer.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "ledger/account.h"
#include "ledger/family_change.h"
#include "platform/outcome.h"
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
// Set in the method byte of an entry whose billing detail record follows it.
constexpr std::uint8_t kDetailFollows = 0x80;
}  // namespace entry

// A billing detail record: what the entry before it bills. Its kind byte, where an entry
// has its kind, holds kDetailTag, which is no entry kind.
namespace detail {
constexpr std::size_t number = 0;       // 32-bit: the entry it belongs to
constexpr StringField from{4, 8};       // picture digits MMDDYYYY
constexpr std::size_t kind = 13;        // kDetailTag
constexpr std::size_t chargeKind = 14;  // ledger::ChargeKind
constexpr std::size_t flags = 15;       // kTypedOver, kPayerPart
constexpr StringField child{16, 25};    // the child billed
constexpr StringField through{42, 8};   // picture digits MMDDYYYY
constexpr std::size_t workedOut = 51;   // 64-bit cents
constexpr std::uint8_t kDetailTag = 0xBD;
constexpr std::uint8_t kTypedOver = 1;
constexpr std::uint8_t kPayerPart = 2;
}  // namespace detail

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

// The entry's record, marked when a detail record follows it (a billed entry).
EntryBytes EntryRecordOf(const ledger::Entry& entry);
// The entry a record holds, without what it bills; none for a record that is no entry (a
// kind, method, date or time that cannot be, a billing detail record).
std::optional<ledger::Entry> EntryOfRecord(std::span<const std::uint8_t> record);
// Whether the entry's record says a billing detail record follows it.
bool DetailFollows(std::span<const std::uint8_t> entryRecord);

// The billing detail record of a billed entry (numbered), and what one holds for the entry
// of that number; none for a record that is no detail of it.
EntryBytes DetailRecordOf(std::uint32_t number, const ledger::Billed& billed);
bool IsDetailRecord(std::span<const std::uint8_t> record);
std::optional<ledger::Billed> BilledOfRecord(std::span<const std::uint8_t> record,
                                             std::uint32_t number);
// The entry's records as the entries file holds them: its entry record, and its detail
// record when it is billed.
std::vector<EntryBytes> EntryRecordsOf(const ledger::Entry& entry);

// Entries read from records in file order, each billed entry paired with its detail record.
struct ReadRecords {
  std::vector<ledger::Entry> entries;
  std::vector<std::size_t> places;  // the record each entry's record is, from 0
  // The records read whole: a billed entry whose detail record is missing at the end (a
  // write cut short) is not counted.
  std::size_t records = 0;
};
// A Failure names the first record (from `firstRecord` + 1) that is neither an entry nor the
// detail of the entry before it.
platform::Outcome<ReadRecords> EntriesOfRecords(std::span<const std::uint8_t> bytes,
                                                std::uint64_t firstRecord = 0);

FamilyBytes FamilyRecordOf(const ledger::Family& family);
std::optional<ledger::Family> FamilyOfRecord(std::span<const std::uint8_t> record);

// The billing setup's records. The first byte tells what a record holds.
constexpr std::size_t kBillingRecordSize = 96;
using BillingBytes = std::array<std::uint8_t, kBillingRecordSize>;
namespace billing {
constexpr std::size_t type = 0;  // kSettings, kPayer, kSubsidy
constexpr std::uint8_t kSettings = 1;
constexpr std::uint8_t kPayer = 2;
constexpr std::uint8_t kSubsidy = 3;
// The settings.
constexpr std::size_t closing = 4;               // 32-bit, minutes after midnight
constexpr std::size_t grace = 8;                 // 32-bit, minutes
constexpr std::size_t block = 12;                // 32-bit, minutes
constexpr std::size_t blockFee = 16;             // 64-bit cents
constexpr std::size_t siblingDiscount = 24;      // 32-bit, hundredths of a percent
constexpr std::size_t weeklyWithoutVisits = 28;  // 0 or 1
// A payer.
constexpr StringField payerName{1, 25};
// A subsidy.
constexpr StringField child{1, 25};
constexpr StringField payer{27, 25};
constexpr std::size_t per = 53;        // ledger::SubsidyPer
constexpr std::size_t amount = 54;     // 64-bit cents
constexpr std::size_t percent = 62;    // 32-bit, hundredths of a percent
constexpr StringField from{66, 8};     // picture digits MMDDYYYY
constexpr StringField through{75, 8};  // empty: open-ended
}  // namespace billing

// The setup's records in file order: the settings, the payers, the subsidies.
std::vector<BillingBytes> BillingRecordsOf(const ledger::BillingSetup& setup);
// The setup the records hold (none: the default setup); a Failure naming the first record
// that is none of them, or out of their order.
platform::Outcome<ledger::BillingSetup> BillingSetupOfRecords(std::span<const std::uint8_t> bytes);

}  // namespace records
