/*
 * Opens or creates the notes, child and provider files and brings what they hold into the state.
 * The child file takes two steps, so that its records can be read later than the file is opened.
 */
#include "services/data_files.h"

namespace services {

void OpenNotesFile(AppState& state, const platform::DosFolderListing& folder) {
  if (!folder.find(records::kNotesFileName)) {
    state.notesFile.rewrite(folder);
    return;
  }
  state.notesFile.reset(folder);
  // A file without data leaves state.notes as it was.
  if (!state.notesFile.atEnd()) state.notesFile.read(state.notes.bytes());
}

bool OpenChildFile(AppState& state, const platform::DosFolderListing& folder) {
  // A failure left by the driver or notes steps ends the run before the child file is touched.
  state.errors.check();
  if (state.childFile.exists(folder)) {
    state.childFile.openChecked(folder);
    return true;
  }
  state.childFile.createChecked(folder);
  return false;
}

void LoadChildren(AppState& state) {
  state.childFile.loadRoster(state.roster, state.currentChild);
  state.errors.check();
}

void OpenProviderFile(AppState& state, const platform::DosFolderListing& folder) {
  if (!folder.find(records::kProviderFileName)) {
    state.providerFile.rewrite(folder);
    state.errors.check();
    return;
  }
  state.providerFile.reset(folder);
  state.errors.check();
  // Checked after each record, so a failed read ends the run instead of being repeated by a loop
  // that may not reach the end.
  while (!state.providerFile.atEnd()) {
    state.providerFile.read(state.provider.bytes());
    state.errors.check();
  }
}

}  // namespace services
