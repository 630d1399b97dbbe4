#include "services/data_files.h"

#include "platform/dos_name.h"

namespace services {

namespace {
bool Exists(const AppState& state, const char* name) {
  return platform::FindDosFile(state.dir, name).has_value();
}
}  // namespace

void OpenNotesFile(AppState& state) {
  if (!Exists(state, kNotesFileName)) {
    state.notesFile.rewrite();
    return;
  }
  state.notesFile.reset();
  if (!state.notesFile.atEnd()) state.notesFile.read(state.notes.bytes());
}

void OpenChildFile(AppState& state) {
  // A failure left by the driver or notes steps ends the run before the child file is touched.
  state.errors.check();
  if (state.childFile.exists()) {
    state.childFile.openChecked();
    state.childFile.loadRoster(state.roster, state.currentChild);
  } else {
    state.childFile.createChecked();
  }
}

void OpenProviderFile(AppState& state) {
  if (!Exists(state, kProviderFileName)) {
    state.providerFile.rewrite();
    state.errors.check();
    return;
  }
  state.providerFile.reset();
  state.errors.check();
  while (!state.providerFile.atEnd()) {
    state.providerFile.read(state.provider.bytes());
    state.errors.check();
  }
}

}  // namespace services
