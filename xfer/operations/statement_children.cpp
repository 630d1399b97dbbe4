#include "xfer/operations/statement_children.h"

#include "records/child_names.h"
#include "xfer/access/data_folder.h"
#include "xfer/operations/sheets.h"

namespace xfer {

StatementChildren::StatementChildren(platform::FolderSnapshot folder,
                                     std::optional<std::string_view> named)
    : folder_(std::move(folder)), records_(folder_, true), history_(folder_) {
  const ChildFields& children = records_.fields().children;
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
