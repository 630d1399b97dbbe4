/*
 * Decides by name key whether records under a child's old name move with a rename, with one test
 * for history and visits alike.
 */
#include "store/child_rename.h"

#include <algorithm>
#include <string>

#include "records/child_names.h"

namespace store {

std::optional<std::vector<records::HistoryRecord>> HistoryAfterRename(
    std::vector<records::HistoryRecord> history, const records::ChildRecord& before,
    const records::ChildRecord& renamed, std::span<const std::string> otherNames) {
  // RenameHistory changes the by-value copy in place, so it runs only once the rename is known to
  // carry records along.
  if (!VisitsFollowRename(before, renamed, otherNames) ||
      records::RenameHistory(history, records::NameKey(before), renamed) == 0)
    return std::nullopt;
  return history;
}

bool VisitsFollowRename(const records::ChildRecord& before, const records::ChildRecord& renamed,
                        std::span<const std::string> otherNames) {
  const std::string oldKey = records::NameKey(before);
  // An unchanged key moves nothing. `otherNames` must leave out the renamed child's own old key,
  // or nothing would ever follow.
  return oldKey != records::NameKey(renamed) &&
         std::find(otherNames.begin(), otherNames.end(), oldKey) == otherNames.end();
}

}  // namespace store
