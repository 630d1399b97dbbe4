// The child file: ChildRecords back to back, no header. Loaded whole into the roster and
// rewritten whole from it; a rewrite goes to a new file beside the old one, is flushed to
// disk and only then takes the old one's place, so a failure leaves the old file as it was.
#pragma once

#include <filesystem>
#include <vector>

#include "platform/dos_name.h"
#include "platform/outcome.h"
#include "platform/replace_together.h"
#include "platform/run_error.h"
#include "platform/typed_file.h"
#include "records/data_files.h"
#include "records/roster.h"

namespace records {

class ChildFile {
 public:
  ChildFile(std::filesystem::path dir, platform::PendingError& errors);

  void openChecked();    // opens the existing file; a failure (or a pending one) ends the run
  void createChecked();  // creates it empty
  // The same, with the entries looked up in a reading of the folder taken before.
  // Whether the reading holds an entry for "BreloInfo.400".
  bool exists(const platform::DosFolderListing& folder) const;
  void openChecked(const platform::DosFolderListing& folder);
  void createChecked(const platform::DosFolderListing& folder);
  // Reads every record in file order into the roster (unchecked), then sorts by name.
  void loadRoster(Roster& roster, ChildRecord& current);
  // Rewrites the file from the roster, then makes the remembered position current again
  // and reloads `current` from it. On failure the old file stays exactly as it was. A change
  // of several files that could not be finished (its journal is there) is finished first.
  platform::Outcome<platform::TypedFile::Replaced> saveRoster(Roster& roster, ChildRecord& current);
  // The same, with other files of the folder replaced in one change: all of them or none
  // (see ReplaceTogether), and the steps `also` besides the files. A file made read-only
  // refuses the whole change; a step that failed once the change was decided is tried again
  // at once. This file is then open on what the folder holds.
  platform::ChangeOutcome saveRosterTogether(Roster& roster, ChildRecord& current,
                                             std::vector<platform::FileChange> others,
                                             const platform::ChangeSteps& steps,
                                             const platform::AlsoSteps& also = {});
  // Carries out a change of several files whose journal waits (a step of it failed once it
  // was decided), its visits' step included; this file is then open on what the folder holds.
  platform::Outcome<> finishWaitingChange();
  void closeChecked();

  std::filesystem::path path() const;

 private:
  std::filesystem::path dir_;
  platform::PendingError& errors_;
  platform::TypedFile file_;
};

}  // namespace records
