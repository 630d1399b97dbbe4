// One child: a fixed 5033-byte record, the same image in memory, in the roster and in the
// child file. Fields are reached through the layout constants below.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "records/byte_record.h"

namespace records {

constexpr std::size_t kChildRecordSize = 5033;
constexpr std::size_t kPaymentSlots = 53;
constexpr std::size_t kPaymentEntrySize = 79;
constexpr std::size_t kPaymentsOffset = 844;
constexpr std::size_t kWeekdays = 7;  // Monday .. Sunday

namespace child {
constexpr StringField childName{0, 25};
constexpr StringField room{26, 10};
constexpr StringField homePhone{37, 16};
constexpr std::size_t age = 54;  // signed 8-bit
constexpr StringField sex{55, 4};
constexpr StringField startDate{60, 10};
constexpr StringField endDate{71, 10};
constexpr StringField birthDate{82, 10};
constexpr StringField fatherName{93, 25};
constexpr StringField fatherWorkPhone{119, 16};
constexpr StringField fatherHomePhone{136, 16};
constexpr StringField motherName{153, 25};
constexpr StringField motherWorkPhone{179, 16};
constexpr StringField motherHomePhone{196, 16};
constexpr StringField address{213, 25};
constexpr StringField state{239, 2};
constexpr StringField city{242, 15};
constexpr StringField zip{258, 5};
constexpr StringField pickUp1Name{264, 25};
constexpr StringField pickUp1Relation{290, 15};
constexpr StringField pickUp2Name{306, 25};
constexpr StringField pickUp2Relation{332, 15};
constexpr StringField emergency1Name{348, 25};
constexpr StringField emergency1Phone{374, 16};
constexpr StringField emergency2Name{391, 25};
constexpr StringField emergency2Phone{417, 16};
constexpr std::size_t rateAmount = 434;  // 80-bit extended
constexpr StringField ratePer{444, 6};
constexpr std::size_t balanceOwed = 451;  // Real48
constexpr StringField pediatrician{457, 25};
constexpr StringField pediatricianPhone{483, 16};
constexpr StringField insuranceCarrier{709, 25};
constexpr StringField policyNumber{735, 20};
constexpr StringField allergies{756, 40};
constexpr StringField notes{797, 40};
constexpr std::size_t paidYearToDate = 838;  // Real48
constexpr std::size_t paymentCount = 5031;   // signed 16-bit

// Shot dates: string[10] each, 11 bytes apart. k is 1-based.
constexpr StringField dtpDate(int k) {
  return {static_cast<std::uint16_t>(500 + 11 * (k - 1)), 10};
}
constexpr StringField polioDate(int k) {
  return {static_cast<std::uint16_t>(555 + 11 * (k - 1)), 10};
}
constexpr StringField mmrDate(int k) {
  return {static_cast<std::uint16_t>(599 + 11 * (k - 1)), 10};
}
constexpr StringField hibDate(int k) {
  return {static_cast<std::uint16_t>(621 + 11 * (k - 1)), 10};
}
constexpr StringField hepatitisDate(int k) {
  return {static_cast<std::uint16_t>(665 + 11 * (k - 1)), 10};
}
constexpr int kDtpShots = 5, kPolioShots = 4, kMmrShots = 2, kHibShots = 4, kHepatitisShots = 4;
}  // namespace child

// Offsets inside a payment slot.
namespace payment {
constexpr StringField entryDate{0, 14};
constexpr StringField periodFrom{15, 14};
constexpr StringField periodThrough{30, 14};
constexpr std::size_t hours = 45;       // 7 singles, Monday first
constexpr std::size_t amountPaid = 73;  // Real48
}  // namespace payment

class ChildRecord {
 public:
  using Bytes = std::array<std::uint8_t, kChildRecordSize>;

  ChildRecord() { blank(); }
  // A record whose bytes are left unset, for a load that reads every byte over them.
  struct Unfilled {};
  explicit ChildRecord(Unfilled) {}
  static ChildRecord NewChild();  // blank, age 0, paymentCount 0

  void blank() { bytes_.fill(0x20); }
  Bytes& bytes() { return bytes_; }
  const Bytes& bytes() const { return bytes_; }
  bool operator==(const ChildRecord&) const = default;

  std::string get(StringField f) const { return ReadString(bytes_, f); }
  void setCut(StringField f, std::string_view text) { StoreCut(bytes_, f, text); }
  void setPadded(StringField f, std::string_view text) { StorePadded(bytes_, f, text); }

  std::int8_t age() const { return static_cast<std::int8_t>(bytes_[child::age]); }
  void setAge(std::int8_t a) { bytes_[child::age] = static_cast<std::uint8_t>(a); }
  long double rateAmount() const { return ReadExtended80(bytes_, child::rateAmount); }
  void setRateAmount(long double x) { StoreExtended80(bytes_, child::rateAmount, x); }
  long double balanceOwed() const { return ReadReal48(bytes_, child::balanceOwed); }
  void setBalanceOwed(long double x) { StoreReal48(bytes_, child::balanceOwed, x); }
  long double paidYearToDate() const { return ReadReal48(bytes_, child::paidYearToDate); }
  void setPaidYearToDate(long double x) { StoreReal48(bytes_, child::paidYearToDate, x); }
  std::int16_t paymentCount() const { return ReadInt16(bytes_, child::paymentCount); }
  void setPaymentCount(std::int16_t n) { StoreInt16(bytes_, child::paymentCount, n); }

  // Payment slot k, 1 .. 53: its 79 bytes.
  std::span<std::uint8_t, kPaymentEntrySize> slot(int k);
  std::span<const std::uint8_t, kPaymentEntrySize> slot(int k) const;
  // A slot is free when its entry date, read with its stored length, is 32 spaces.
  bool slotFree(int k) const;

 private:
  Bytes bytes_;
};

}  // namespace records
