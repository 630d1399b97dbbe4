#include "platform/folder_file_names.h"

#include <array>
#include <string>

#include "platform/door_lock.h"
#include "platform/instance_lock.h"
#include "platform/replace_together.h"

namespace platform {

namespace {

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& ch : out) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  }
  return out;
}

bool EndsWithUpper(std::string_view upper, std::string_view suffix) {
  return upper.size() > suffix.size() && upper.ends_with(Upper(suffix));
}

}  // namespace

bool IsDataFileName(std::string_view name) {
  return EndsWithUpper(Upper(name), ".400");
}

bool IsFolderFileName(std::string_view name, const StagingSuffixes& staged) {
  const std::string upper = Upper(name);
  if (IsDataFileName(name) || upper == Upper(kProgramLockName) || upper == Upper(kDoorLockName) ||
      upper == Upper(kJournalFileName) || upper == Upper(kChangeMarkFileName)) {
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
