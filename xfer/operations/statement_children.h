// The children of the year-end statements with their payments, read without holding the
// child file, the archive or the payment history: the children in brelo4's order a piece of
// the files at a time, and each child's entries of the history when its turn comes.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "xfer/access/reading.h"
#include "xfer/operations/child_fields.h"
#include "xfer/operations/history_by_name.h"
#include "xfer/operations/payments.h"

namespace xfer {

class StatementChildren {
 public:
  // Every child of the child file and the archive of the reading, which it keeps, or those
  // under `named` (throws NoChildNamed when none is); the same checks and refusals as
  // ReadDataSet.
  StatementChildren(Reading reading, std::optional<std::string_view> named);

  const records::ProviderRecord& provider() const { return records_.fields().provider; }
  std::size_t size() const { return chosen_.size(); }
  // The i-th chosen child in name order; the record stays until the next call.
  const records::ChildRecord& child(std::size_t i) { return records_.at(chosen_[i]); }
  // Every payment of the child in the order entered, as PaymentsOf gives them.
  std::vector<Payment> paymentsOf(const records::ChildRecord& child) const;
  // How many children of the child file and the archive hold each name key.
  std::map<std::string, int> nameHolders() const;

 private:
  Reading reading_;  // the records read from, open until the end
  SortedChildRecords records_;
  HistoryByName history_;
  std::vector<std::size_t> chosen_;  // positions in records_
};

}  // namespace xfer
