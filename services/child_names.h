// Storing a child under its name. The payment history knows a child by its name alone, so
// a name another child, an archived child or the history holds already is asked about
// before it is stored (a rename then takes the child's entries along: see the store).
#pragma once

#include "records/child_record.h"
#include "services/app_state.h"

namespace services {

enum class NameChoice { Store, GoBack };

// Asks, when the name of state.currentChild is held already, whether to store it all the
// same or to go back to the form (Esc goes back too). `previous` is the record before an
// edit, at the roster's current node: its own name and history entries do not count. For a
// new child it is null. Store at once when the name is free.
NameChoice AskAboutTakenName(AppState& state, const records::ChildRecord* previous);

}  // namespace services
