/*
 * Offers the people on the child's list with "Someone else" as the last line. A listed person is
 * returned straight away; otherwise a name is typed, and for a collection the user must also
 * confirm it. Leaving any of these boxes gives no person, which the caller must treat as nothing
 * to record. onList tells the caller which way the name came.
 */
#include "attendance/person_choice.h"

#include "kit/form.h"
#include "kit/keys.h"
#include "kit/pick_list.h"
#include "kit/window.h"
#include "records/attendance_people.h"
#include "records/child_names.h"
#include "services/colours.h"
#include "services/question_box.h"
#include "services/services.h"

namespace attendance {

namespace {

constexpr const char* kSomeoneElse = "Someone else";
constexpr int kNameWidth = 25;
constexpr const char* kNameKeys = " Enter or F10 takes it   Esc leaves ";
constexpr const char* kListKeys = " Enter takes   Esc leaves ";

// The titles that change with the errand; the boxes are otherwise the same for bringing and
// collecting.
struct ErrandTexts {
  const char* listTitle;  // then the child's name
  const char* nameTitle;
};

ErrandTexts TextsOf(Errand errand) {
  return errand == Errand::Brings ? ErrandTexts{"Who brought ", " WHO BROUGHT THE CHILD "}
                                  : ErrandTexts{"Who collects ", " WHO COLLECTS THE CHILD "};
}

// The list returns an index even when the user leaves it, so only the last key tells a choice from
// leaving. Ask right after the list has run, before another box takes keys.
bool Left(const kit::Ui& ui) {
  return ui.lastKey() == kit::key::Esc || ui.lastKey() == kit::key::CloseClick;
}

// The typed name, none on Esc; an empty name is refused with the bell.
std::optional<std::string> TypedName(services::AppState& state, Errand errand) {
  kit::WindowSpec layout;
  layout.frame = {20, 10, 61, 14};
  layout.borderStyle = 2;
  layout.title = TextsOf(errand).nameTitle;
  layout.footer = kNameKeys;
  const kit::Window window(state.ui, layout);
  kit::ItemSpec name = kit::TextItem("Name : ", 10, 2, kNameWidth);
  // Spaces alone do not count as a name.
  name.accepts = [](std::string_view value) {
    return value.find_first_not_of(' ') != std::string_view::npos;
  };
  name.refusal = "Type the name of the person";
  kit::FormOptions options;
  options.originCol = layout.frame.left;
  options.originRow = layout.frame.top;
  kit::Form form(state.ui, {name}, options);
  for (;;) {
    const int result = form.run();
    if (result == kit::Escaped) return std::nullopt;
    if (result == kit::Finished) {
      // Blanks at the end are dropped so that the recorded name has no padding; blanks in front
      // stay.
      std::string text = form.value(0);
      while (!text.empty() && text.back() == ' ') text.pop_back();
      if (!text.empty()) return text;
      state.ui.bell();
    }
  }
}

bool ConfirmNotOnList(services::AppState& state, const std::string& person,
                      const std::string& child) {
  const services::Answer answer =
      services::Ask(state.ui, {" NOT ON THE LIST ",
                               {" " + person + " is not on the list of " + child + ". ",
                                " Enter records it, Esc signs nobody out. "},
                               " ~R~ecord ",
                               " ~C~ancel "});
  // Only the first button records; Esc and Cancel both count as no.
  return answer == services::Answer::First;
}

}  // namespace

std::optional<Person> ChoosePerson(services::AppState& state, const records::ChildRecord& child,
                                   Errand errand) {
  const std::string childName = records::NameKey(child);
  const auto people = records::ListedPeople(child);
  // The lines stand in the order of `people`, so a chosen index below people.size() is that
  // person, and the one after them is "Someone else". Keep additions to the list in step with
  // this.
  std::vector<std::string> items;
  for (const auto& p : people)
    items.push_back(p.relation.empty() ? p.name : p.name + " (" + p.relation + ")");
  items.push_back(kSomeoneElse);

  kit::PickListSpec list;
  // One row for each line and two for the border: three listed people make 4 lines, a height of 6
  // and a frame from row 8 to row 13.
  const int height = static_cast<int>(items.size()) + 2;
  list.window.frame = {20, 8, 61, 8 + height - 1};
  list.window.borderStyle = 2;
  list.window.title = TextsOf(errand).listTitle + childName;
  list.window.closeMark = true;
  list.window.footer = kListKeys;
  list.itemWidth = 38;
  const std::size_t chosen = kit::RunPickList(state.ui, list, items);
  if (Left(state.ui)) return std::nullopt;
  // The bare name is returned, without the relation shown in brackets on the line.
  if (chosen < people.size()) return Person{people[chosen].name, true};

  const auto name = TypedName(state, errand);
  if (!name) return std::nullopt;
  // Someone unlisted may bring a child without a further question; only collecting asks.
  if (errand == Errand::Collects && !ConfirmNotOnList(state, *name, childName)) return std::nullopt;
  return Person{*name, false};
}

}  // namespace attendance
