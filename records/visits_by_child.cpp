/*
 * Groups visits by child as positions in the caller's list, copying the visits out only on lookup.
 */
#include "records/visits_by_child.h"

namespace records {

// The map's keys view the names inside `visits`, so the list must stay unchanged meanwhile.
VisitsByChild::VisitsByChild(const std::vector<Visit>& visits) : visits_(visits) {
  for (std::size_t k = 0; k < visits.size(); ++k) byName_[visits[k].childName].push_back(k);
}

std::vector<Visit> VisitsByChild::of(std::string_view nameKey) const {
  while (!nameKey.empty() && nameKey.back() == ' ') nameKey.remove_suffix(1);
  std::vector<Visit> out;
  const auto found = byName_.find(nameKey);
  if (found == byName_.end()) return out;
  out.reserve(found->second.size());
  for (const std::size_t k : found->second) out.push_back(visits_[k]);
  return out;
}

}  // namespace records
