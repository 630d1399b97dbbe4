// An entry of an account: a charge, a payment, an opening balance, the reversal of an
// earlier entry, or a deposit received, applied to the balance or refunded. Entries are only ever
// appended: a mistake is mended by a reversal, never by changing or removing what was entered.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ledger/billing.h"
#include "ledger/money.h"
#include "platform/calendar_date.h"
#include "platform/clock.h"

namespace ledger {

using platform::CalendarDate;

// A deposit is money received and held apart from the balance: its entry (negative, as a
// payment) counts on the deposit only. An applied deposit moves its amount (negative) from the
// deposit to the balance, where it pays as a payment does; a refund (positive) gives deposit
// money back. A reversal counts where the entry it reverses counts.
enum class EntryKind : std::uint8_t {
  Opening = 1,
  Charge = 2,
  Payment = 3,
  Reversal = 4,
  Deposit = 5,
  DepositApplied = 6,
  DepositRefunded = 7,
};
inline constexpr std::uint8_t kLastEntryKind = 7;
enum class Method : std::uint8_t { None = 0, Cash = 1, Cheque = 2, Card = 3, Transfer = 4 };

// "opening", "charge", "payment", "reversal", "deposit", "deposit-applied",
// "deposit-refunded"; and back (nothing for another word).
std::string_view KindName(EntryKind kind);
std::optional<EntryKind> KindNamed(std::string_view name);
// "" for none, "cash", "cheque", "card", "transfer"; and back, in any case ("Card").
std::string_view MethodName(Method method);
std::optional<Method> MethodNamed(std::string_view name);

struct Entry {
  static constexpr std::uint32_t kNew = 0;  // the number of an entry the store numbers

  std::uint32_t number = kNew;  // unique, never reused: 1, 2, ...
  CalendarDate date;
  EntryKind kind = EntryKind::Charge;
  // The account of an entry that concerns no child (a payment to a family); empty when
  // `child` is given: a child's entries belong to the account the child is in now.
  std::string account;
  std::string child;  // the child's name as its record holds it
  std::string text;
  Money amount;  // a charge positive, a payment negative
  Method method = Method::None;
  std::string reference;       // a cheque's number
  std::uint32_t receipt = 0;   // R1, R2, ... of a payment; 0 for none
  std::uint32_t reverses = 0;  // the entry a reversal reverses; 0 for none
  std::string workstation;     // where and by whom it was made, and when
  std::string user;
  platform::DateTime madeAt;
  // What a billed charge (and a payer's part of one) bills; none for other entries.
  std::optional<Billed> billed;
};

// "R7"; empty for none.
std::string ReceiptText(std::uint32_t receipt);

}  // namespace ledger
