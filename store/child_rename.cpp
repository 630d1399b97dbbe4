#include "store/child_rename.h"

#include <algorithm>
#include <string>

#include "records/child_names.h"

namespace store {

std::optional<std::vector<records::HistoryRecord>> HistoryAfterRename(
    std::vector<records::HistoryRecord> history, const records::ChildRecord& before,
    const records::ChildRecord& renamed, std::span<const records::ChildRecord> others) {
  const std::string oldKey = records::NameKey(before);
  if (oldKey == records::NameKey(renamed)) return std::nullopt;
  const bool kept = std::any_of(others.begin(), others.end(), [&](const records::ChildRecord& c) {
    return records::NameKey(c) == oldKey;
  });
  if (kept || records::RenameHistory(history, oldKey, renamed) == 0) return std::nullopt;
  return history;
}

}  // namespace store
