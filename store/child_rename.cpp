/*
 * Works out the payment history after a rename by comparing name keys, and returns nothing when
 * the history stays as it is.
 */
#include "store/child_rename.h"

#include <algorithm>
#include <string>

#include "records/child_names.h"

namespace store {

std::optional<std::vector<records::HistoryRecord>> HistoryAfterRename(
    std::vector<records::HistoryRecord> history, const records::ChildRecord& before,
    const records::ChildRecord& renamed, std::span<const std::string> otherNames) {
  const std::string oldKey = records::NameKey(before);
  if (oldKey == records::NameKey(renamed)) return std::nullopt;
  const bool kept = std::find(otherNames.begin(), otherNames.end(), oldKey) != otherNames.end();
  // The order of the || matters: when another child keeps the old key, RenameHistory does not run.
  if (kept || records::RenameHistory(history, oldKey, renamed) == 0) return std::nullopt;
  return history;
}

}  // namespace store
