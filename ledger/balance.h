// Balances, what the payments paid and the children's parts of a family, worked out from
// the entries every time: nothing of it is stored beside them, so a reversal is counted the
// moment it is made.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "ledger/account.h"

namespace ledger {

// The entries by date, then by entry number: the order of a listing and of paying.
std::vector<const Entry*> InDateOrder(std::span<const Entry> entries);

// Where each entry of some entries counts: a deposit and its refund on the deposit held
// apart, an applied deposit on both, every other entry on the balance; a reversal where the
// entry it reverses (among the same entries) counts.
class EntrySides {
 public:
  explicit EntrySides(std::span<const Entry> entries);
  // The kind the entry counts as: its own, or for a reversal the reversed entry's.
  EntryKind countedAs(const Entry& entry) const;
  Money onBalance(const Entry& entry) const;
  Money onDeposit(const Entry& entry) const;

 private:
  std::vector<std::pair<std::uint32_t, EntryKind>> deposits_;  // by number
};

// The balance, without the deposit held apart.
Money BalanceOf(std::span<const Entry> entries);
// The deposit held apart, signed as a balance is: -150.00 while 150.00 is held.
Money DepositOf(std::span<const Entry> entries);

// An entry of a listing and the balance (and the deposit held) after it.
struct BalanceLine {
  const Entry* entry = nullptr;
  Money balance;
  Money deposit;
};
// The entries in date order, each with the balance and the deposit after it, starting from
// `opening` and `openingDeposit`.
std::vector<BalanceLine> RunningBalance(std::span<const Entry> entries, Money opening = {},
                                        Money openingDeposit = {});

// How an account's payments pay its charges: every amount owed (a charge, an opening
// balance owed) paid oldest first, by date and then entry number, by every amount given
// (a payment, an applied deposit, an opening credit) oldest first. An entry reversed in
// `entries` drops out with its reversal; a deposit pays nothing until it is applied.
struct Allocation {
  struct Owed {
    const Entry* entry = nullptr;
    Money unpaid;  // what of the amount is still owed
  };
  struct Given {
    const Entry* entry = nullptr;
    Money left;  // what of the amount (as a positive sum) paid nothing yet
  };
  std::vector<Owed> owed;    // oldest first
  std::vector<Given> given;  // oldest first
};
Allocation AllocateOldestFirst(std::span<const Entry> entries);

// A child's part of its family's balance: its charges less what the family's payments paid
// of them, oldest first. What the family owes of its own goes to its first child; a credit
// left over to the child the payment named, else to the first child. The parts always sum
// to the family's balance.
struct ChildPart {
  std::string child;
  Money part;
};
// One part per child of the family, in the family's order; none for a family without
// children (its balance is its own).
std::vector<ChildPart> ChildParts(const Family& family, std::span<const Entry> entries);

}  // namespace ledger
