// Opening the data files at start-up: each is opened when it exists and created empty
// when it does not, and stays open for the run. Each looks its file up in `folder`, a
// reading of the data folder taken before: each creates only its own file, which the
// others do not look for.
#pragma once

#include "platform/dos_name.h"
#include "services/app_state.h"

namespace services {

// The notes file: record 0 into state.notes when the file holds data. Unchecked: a
// failure stays pending.
void OpenNotesFile(AppState& state, const platform::DosFolderListing& folder);
// The child file, opened or made empty. Checked. True when it was there: its records are
// then to be read with LoadChildren.
bool OpenChildFile(AppState& state, const platform::DosFolderListing& folder);
// Every record of the opened child file into the roster, sorted by name. Checked.
void LoadChildren(AppState& state);
// The provider file: every record in turn into state.provider, so the last one stays.
// Checked.
void OpenProviderFile(AppState& state, const platform::DosFolderListing& folder);

}  // namespace services
