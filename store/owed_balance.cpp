/*
 * Compares whole records byte for byte, before and after a balance is set or with both balances
 * zeroed.
 */
#include "store/owed_balance.h"

namespace store {

bool SetBalanceOwed(records::ChildRecord& child, ledger::Money amount) {
  const records::ChildRecord before = child;
  // 1250 cents are set as 12.5.
  child.setBalanceOwed(static_cast<long double>(amount.cents()) / 100);
  return child.bytes() != before.bytes();
}

bool SameButBalanceOwed(const records::ChildRecord& a, const records::ChildRecord& b) {
  records::ChildRecord x = a;
  records::ChildRecord y = b;
  x.setBalanceOwed(0);
  y.setBalanceOwed(0);
  return x.bytes() == y.bytes();
}

}  // namespace store
