/*
 * Writes the roster to the child file and keeps state.unsavedChildren in step, set on failure and
 * cleared on success. An unconfirmed save is reported in a box but still counts as saved.
 */
#include "services/services.h"

namespace services {

bool SaveRoster(AppState& state) {
  const auto save = state.childFile.saveRoster(state.roster, state.currentChild);
  if (!save) {
    state.unsavedChildren = save.failure();
    ShowProblem(state.ui, BoxLines(save.message()));
    return false;
  }
  state.unsavedChildren.reset();
  if (save->unconfirmed) ShowProblem(state.ui, BoxLines(save->unconfirmed->message));
  return true;
}

}  // namespace services
