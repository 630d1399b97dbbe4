/*
 * Answers two questions from a child's record: whether the end date still lets the child come, and
 * which named people stand on it with their relation to the child.
 */
#include "records/attendance_people.h"

namespace records {

bool IsCurrentChild(const ChildRecord& child, const platform::CalendarDate& today) {
  const auto end = platform::DigitsDate(StoredView(child.bytes(), child::endDate));
  // The end date itself still counts as a day the child comes.
  return !end || *end >= today;
}

std::vector<ListedPerson> ListedPeople(const ChildRecord& child) {
  struct Source {
    StringField name;
    // Empty for the parents, whose relation is the fixed word; a pick-up's relation is read from
    // the record.
    std::optional<StringField> relation;
    const char* fixedRelation;
  };
  const Source sources[] = {{child::fatherName, std::nullopt, "Father"},
                            {child::motherName, std::nullopt, "Mother"},
                            {child::pickUp1Name, child::pickUp1Relation, ""},
                            {child::pickUp2Name, child::pickUp2Relation, ""}};
  std::vector<ListedPerson> people;
  for (const Source& s : sources) {
    ListedPerson p{StoredText(child.bytes(), s.name),
                   s.relation ? StoredText(child.bytes(), *s.relation) : s.fixedRelation};
    // A relation stored without a name gives no entry.
    if (!p.name.empty()) people.push_back(std::move(p));
  }
  return people;
}

}  // namespace records
