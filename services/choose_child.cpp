/*
 * Makes one child of the roster current for the caller. An empty roster gives a message and false,
 * a single child is fetched without asking, and two or more are offered in a pick list, whose
 * chosen line is turned back into a roster node. The last key then decides the result.
 */
#include "kit/keys.h"
#include "kit/pick_list.h"
#include "services/services.h"

namespace services {

namespace {

constexpr std::uint8_t kNoChildrenMessage = 1;

kit::PickListSpec ChildListSpec(const AppState& state, int alsoEndsOn) {
  kit::PickListSpec list;
  list.alsoEndsOn = alsoEndsOn;
  list.window.frame = {47, 3, 70, 23};
  list.window.borderStyle = 2;
  list.window.title = state.provider.get(records::provider::dayCareName);
  list.window.closeMark = true;
  list.itemWidth = 22;
  return list;
}

// Every child's name exactly as stored, trailing blanks included, in roster order.
std::vector<std::string> ChildNames(AppState& state) {
  std::vector<std::string> names;
  names.reserve(state.roster.count());
  for (std::uint32_t i = 1; i <= state.roster.count(); ++i)
    names.push_back(state.roster.at(i).get(records::child::childName));
  return names;
}

// Makes the child at the chosen 0-based position of the list current: names can repeat.
void TakeChosen(AppState& state, std::size_t chosen) {
  // List positions start at 0 and roster nodes at 1: the third line is chosen 2, so node 3.
  state.roster.goTo(static_cast<std::uint32_t>(chosen) + 1);
  state.currentChild.blank();
  state.roster.fetchCurrent(state.currentChild);
}

}  // namespace

bool ChooseChild(AppState& state, int alsoEndsOn) {
  const std::uint32_t count = state.roster.count();
  if (count == 0) {
    ShowMessage(state.ui, kNoChildrenMessage);
    return false;
  }
  if (count == 1) {
    state.roster.fetchCurrent(state.currentChild);
  } else {
    const std::size_t chosen =
        kit::RunPickList(state.ui, ChildListSpec(state, alsoEndsOn), ChildNames(state));
    TakeChosen(state, chosen);
  }
  // Esc or a click on the close mark gives false although currentChild is filled by then, so the
  // caller must go by the result.
  const int last = state.ui.lastKey();
  return last != kit::key::Esc && last != kit::key::CloseClick;
}

}  // namespace services
