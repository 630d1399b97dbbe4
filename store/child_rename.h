// What a rename of a child does to the payment history and the visits: those under the old
// name follow the child, as both tie them to a child by name. When another child keeps the
// old name they cannot be told apart, and stay where they are.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "records/child_record.h"
#include "records/payment_history.h"

namespace store {

// The history after `before` was renamed to `renamed`; nothing when no entry moves.
// `otherNames` are the name keys of every other child of either shelf.
std::optional<std::vector<records::HistoryRecord>> HistoryAfterRename(
    std::vector<records::HistoryRecord> history, const records::ChildRecord& before,
    const records::ChildRecord& renamed, std::span<const std::string> otherNames);

// Whether the visits under the old name follow the same rename: unless another child keeps
// that name.
bool VisitsFollowRename(const records::ChildRecord& before, const records::ChildRecord& renamed,
                        std::span<const std::string> otherNames);

}  // namespace store
