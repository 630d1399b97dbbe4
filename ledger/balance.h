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

Money BalanceOf(std::span<const Entry> entries);

// An entry of a listing and the balance after it.
struct BalanceLine {
  const Entry* entry = nullptr;
  Money balance;
};
// The entries in date order, each with the balance after it, starting from `opening`.
std::vector<BalanceLine> RunningBalance(std::span<const Entry> entries, Money opening = {});

// How an account's payments pay its charges: every amount owed (a charge, an opening
// balance owed) paid oldest first, by date and then entry number, by every amount given
// (a payment, an opening credit) oldest first. An entry reversed in `entries` drops out
// with its reversal.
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
