#include "store/owed_balance.h"

namespace store {

bool SetBalanceOwed(records::ChildRecord& child, ledger::Money amount) {
  const records::ChildRecord before = child;
  child.setBalanceOwed(static_cast<long double>(amount.cents()) / 100);
  return child.bytes() != before.bytes();
}

}  // namespace store
