// The visits grouped by child, so that each child's visits are found without going through
// every visit: the door's list, the child's month and xfer4's sheets look them up by name.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "records/attendance_record.h"

namespace records {

class VisitsByChild {
 public:
  // Groups `visits`, which must outlive the grouping.
  explicit VisitsByChild(const std::vector<Visit>& visits);
  // The visits of the child whose name is `nameKey` (trailing spaces aside), in the order
  // they were given.
  std::vector<Visit> of(std::string_view nameKey) const;

 private:
  const std::vector<Visit>& visits_;
  std::unordered_map<std::string_view, std::vector<std::size_t>> byName_;
};

}  // namespace records
