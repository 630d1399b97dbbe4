// The visits' part of a change of several files of the data folder: the rename of the visits
// of one name, kept in the change's journal so that finishing the change renames them too.
#pragma once

#include <filesystem>
#include <string>

#include "platform/replace_together.h"
#include "records/attendance_store.h"

namespace records {

platform::AlsoStep VisitsRenameStep(const std::string& oldName, const std::string& newName);

// Takes a journal's steps on the visits of `store`: a rename taken again renames what is still
// under the old name, so a sign-in made meanwhile under it follows too. A step of a kind this
// program does not know is refused.
platform::Outcome<> TakeVisitsStep(AttendanceStore& store, const platform::AlsoStep& step);

// The same on the attendance file of `dir`, opened for each step: for a journal left by a
// change that was interrupted.
platform::AlsoRunner FolderVisitsSteps(const std::filesystem::path& dir);

}  // namespace records
