#include "platform/folder_file_names.h"

#include <array>
#include <string>

#include "platform/door_lock.h"
#include "platform/dos_name.h"
#include "platform/instance_lock.h"
#include "platform/replace_together.h"

namespace platform {

namespace {

bool EndsWithUpper(std::string_view upper, std::string_view suffix) {
  return upper.size() > suffix.size() && upper.ends_with(AsciiUpper(suffix));
}

}  // namespace

bool IsDataFileName(std::string_view name) {
  return EndsWithUpper(AsciiUpper(name), ".400");
}

bool IsFolderFileName(std::string_view name, const StagingSuffixes& staged) {
  const std::string upper = AsciiUpper(name);
  if (IsDataFileName(name) || upper == AsciiUpper(kProgramLockName) ||
      upper == AsciiUpper(kDoorLockName) || upper == AsciiUpper(kJournalFileName) ||
      upper == AsciiUpper(kChangeMarkFileName)) {
    return true;
  }
  if (upper.size() < 2 || upper.front() != '.') return false;
  // Every hidden file staged for a change of several files is removed when a change is
  // recovered in its folder, whatever name it stands beside.
  if (EndsWithUpper(upper, staged.together)) return true;
  for (const std::string_view suffix : {staged.saved, staged.linked}) {
    if (EndsWithUpper(upper, suffix))
      return IsFolderFileName(std::string_view(name).substr(1, name.size() - 1 - suffix.size()),
                              staged);
  }
  return false;
}

}  // namespace platform
