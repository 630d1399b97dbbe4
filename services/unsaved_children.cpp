/*
 * Asks about the waiting change until state.unsavedChildren is empty or the user leaves the loop.
 * A retry goes through the keeper, and the loop's condition, not saveAgain's result, decides
 * whether to ask again. The question then carries the latest reason.
 */
#include "services/question_box.h"
#include "services/services.h"

namespace services {

namespace {

constexpr std::string_view kTryAgainLabel = " ~T~ry the save again ";
constexpr std::string_view kLeaveLabel = " ~L~eave without it ";

std::vector<std::string> QuestionLines(const AppState& state, UnsavedMoment moment, bool retried) {
  std::vector<std::string> lines{
      " ", retried ? " The save was tried again and failed once more: "
                   : " The last change to the children's records is not on disk: "};
  // Needs unsavedChildren set. BoxLines starts with a blank line, skipped here so the reason
  // follows its heading directly.
  const std::vector<std::string> reason = BoxLines(state.unsavedChildren->message);
  lines.insert(lines.end(), reason.begin() + 1, reason.end());
  lines.push_back(moment == UnsavedMoment::AtExit
                      ? " Leave without it: BRELO ends and the change is lost. "
                      : " Leave without it: the change is undone and BRELO goes on. ");
  lines.push_back(" Esc: back to the menu, the change kept for now. ");
  lines.push_back(" ");
  return lines;
}

}  // namespace

Settlement SettleUnsavedChildren(AppState& state, UnsavedMoment moment) {
  bool retried = false;
  while (state.unsavedChildren) {
    AlertBeep(state.ui);
    const Answer answer = Ask(state.ui, {" NOT SAVED ", QuestionLines(state, moment, retried),
                                         kTryAgainLabel, kLeaveLabel});
    // unsavedChildren stays set, so the next call asks again.
    if (answer == Answer::Escaped) return Settlement::Kept;
    if (answer == Answer::Second) {
      // Only before a change must the roster be put back; at exit the program ends with it.
      if (moment == UnsavedMoment::BeforeChange) state.keeper->giveUpUnsaved(state);
      state.unsavedChildren.reset();
      return Settlement::GivenUp;
    }
    state.keeper->saveAgain(state);
    retried = true;
  }
  return Settlement::OnDisk;
}

}  // namespace services
