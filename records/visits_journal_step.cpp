/*
 * Turns a rename of visits into a journal step holding the old name, then the new, and carries
 * such a step out on a store.
 */
#include "records/visits_journal_step.h"

#include "records/attendance_file.h"

namespace records {

namespace {

// Journals hold this word: were it changed, steps already written would be refused.
constexpr const char* kRenameVisits = "rename-visits";

}  // namespace

platform::AlsoStep VisitsRenameStep(const std::string& oldName, const std::string& newName) {
  return {kRenameVisits, {oldName, newName}};
}

platform::Outcome<> TakeVisitsStep(AttendanceStore& store, const platform::AlsoStep& step) {
  if (step.kind != kRenameVisits || step.words.size() != 2)
    return platform::Failure{"its step \"" + step.kind + "\" is not one this program takes"};
  const auto renamed = RenameVisits(store, step.words[0], step.words[1]);
  if (!renamed)
    return platform::Failure{"the visits are not renamed yet (" + renamed.message() + ")"};
  return {};
}

platform::AlsoRunner FolderVisitsSteps(const std::filesystem::path& dir) {
  // `dir` is captured by copy, so the runner may outlive the caller's path.
  return [dir](const platform::AlsoStep& step) {
    AttendanceFile file(dir);
    return TakeVisitsStep(file, step);
  };
}

}  // namespace records
