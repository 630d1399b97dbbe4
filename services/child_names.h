// Storing a child under its name. The payment history knows a child by its name alone, so
// a name another child, an archived child or the history holds already is asked about
// before it is stored, and a rename takes the child's history entries along.
#pragma once

#include "platform/replace_together.h"
#include "records/child_record.h"
#include "services/app_state.h"

namespace services {

enum class NameChoice { Store, GoBack };

// Asks, when the name of state.currentChild is held already, whether to store it all the
// same or to go back to the form (Esc goes back too). `previous` is the record before an
// edit, at the roster's current node: its own name and history entries do not count. For a
// new child it is null. Store at once when the name is free.
NameChoice AskAboutTakenName(AppState& state, const records::ChildRecord* previous);

// Stores state.currentChild at the roster's current node, which held `previous`, and saves
// the child file. When the name changed, the child's entries of the payment history, its
// visits, its place in its family and its accounts' entries are renamed in the same change, unless
// another child of the roster or the archive keeps the old name (their entries and visits cannot be
// told apart, and stay under it). If that cannot be done, a box says why and nothing changes (the
// roster, the current child and the files keep `previous`). True when saved.
bool StoreEditedChild(AppState& state, const records::ChildRecord& previous,
                      const platform::ChangeSteps& steps = platform::SystemSteps());

}  // namespace services
