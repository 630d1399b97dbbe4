/*
 * Picks the children for the statements as positions in the sorted records, so that a record or
 * its payments are fetched when asked for.
 */
#include "xfer/operations/statement_children.h"

#include "records/child_names.h"
#include "xfer/access/data_folder.h"
#include "xfer/operations/sheets.h"

namespace xfer {

// records_ and history_ are built from the member reading_, as the parameter has been moved from;
// reading_ must therefore stay declared before them.
StatementChildren::StatementChildren(Reading reading, std::optional<std::string_view> named)
    : reading_(std::move(reading)), records_(reading_, true), history_(reading_) {
  const ChildFields& children = records_.fields().children;
  // Counts every child, chosen or not, to match the positions that records_.at takes.
  std::size_t i = 0;
  ForEachChild(children, [&](const records::ChildRecord& child) {
    if (!named || NamedAs(child, *named)) chosen_.push_back(i);
    ++i;
  });
  if (named && chosen_.empty()) throw NoChildNamed(*named);
}

std::vector<Payment> StatementChildren::paymentsOf(const records::ChildRecord& child) const {
  return PaymentsOfChild(history_, child);
}

std::map<std::string, int> StatementChildren::nameHolders() const {
  std::map<std::string, int> holders;
  ForEachChild(records_.fields().children,
               [&](const records::ChildRecord& child) { ++holders[records::NameKey(child)]; });
  return holders;
}

}  // namespace xfer
