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
// The child file: every record into the roster, sorted by name. Checked.
void OpenChildFile(AppState& state, const platform::DosFolderListing& folder);
// The provider file: every record in turn into state.provider, so the last one stays.
// Checked.
void OpenProviderFile(AppState& state, const platform::DosFolderListing& folder);

}  // namespace services
