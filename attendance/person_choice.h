// Who brought or collects a child: one of the people on the child's list, or someone else
// whose name is typed in.
#pragma once

#include <optional>
#include <string>

#include "records/child_record.h"
#include "services/app_state.h"

namespace attendance {

struct Person {
  std::string name;
  bool onList = true;
};

enum class Errand { Brings, Collects };

// None when the user left with Esc. Someone not on the list who collects is confirmed
// first (Esc there gives none too).
std::optional<Person> ChoosePerson(services::AppState& state, const records::ChildRecord& child,
                                   Errand errand);

}  // namespace attendance
