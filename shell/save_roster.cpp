/*
 * Rewrites the child file, records in state.unsavedChildren whether changes are still unsaved, and
 * shows a reported problem even after a replacement.
 */
#include "shell/shell.h"

namespace shell {

bool SaveRoster(AppState& state) {
  const platform::TypedFile::Replacement save =
      state.childFile.saveRoster(state.roster, state.currentChild);
  if (save.replaced)
    state.unsavedChildren.reset();
  else
    state.unsavedChildren = save.problem;
  if (!save.problem.empty()) ShowProblem(state.ui, BoxLines(save.problem));
  return save.replaced;
}

}  // namespace shell
