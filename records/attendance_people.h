// What the door needs of a child's record: whether the child still comes, and the people
// on the child's list who may bring and collect the child.
#pragma once

#include <string>
#include <vector>

#include "platform/calendar_date.h"
#include "records/child_record.h"

namespace records {

// The child's End Date is empty (or not a real date) or not yet passed.
bool IsCurrentChild(const ChildRecord& child, const platform::CalendarDate& today);

struct ListedPerson {
  std::string name;
  std::string relation;  // "Father", "Mother" or the pick-up's relation as stored
};
// The father, the mother and the two pick-ups, those with a name, in that order.
std::vector<ListedPerson> ListedPeople(const ChildRecord& child);

}  // namespace records
