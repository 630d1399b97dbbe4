#include "attendance/attendance.h"
#include "attendance/door_lines.h"
#include "attendance/door_moment.h"
#include "attendance/earlier_visit_question.h"
#include "attendance/person_choice.h"
#include "attendance/times_correction.h"
#include "kit/keys.h"
#include "kit/pick_list.h"
#include "records/child_names.h"
#include "records/visit_corrections.h"
#include "services/attendance_store.h"
#include "services/services.h"

namespace attendance {

namespace {

constexpr std::uint8_t kNoChildrenMessage = 1;
constexpr std::string_view kHeading = "Child                      Today      Allergies";
constexpr std::string_view kKeyHint =
    " Enter signs in or out   F3 corrects today's times   Esc leaves ";
// Before why the list could not be read again after a change that was stored.
constexpr std::string_view kSignInKept = "The sign-in was stored, but the list cannot be shown: ";
constexpr std::string_view kSignOutKept = "The sign-out was stored, but the list cannot be shown: ";

void Tell(services::AppState& state, const std::string& text) {
  services::ShowProblem(state.ui, services::BoxLines(text));
}

// Signs the child in or out now, asking who brings or collects the child. The change is
// decided on the file as it is then, so a change the other terminal made first is kept.
// A visit left open since an earlier day does not keep the child in: signing the child in
// asks first whether to close it. What to say before a later failure to read the list when
// the change was stored.
std::string_view SignInOrOut(services::AppState& state, records::AttendanceStore& store,
                             const records::ChildRecord& child, const records::Visit* open,
                             const records::Visit* earlier) {
  const std::string name = records::NameKey(child);
  std::optional<EarlierVisitAnswer> answer;
  if (!open && earlier) {
    answer = AskAboutEarlierVisit(state, *earlier);
    if (!answer) return {};
  }
  const auto person = ChoosePerson(state, child, open ? Errand::Collects : Errand::Brings);
  if (!person) return {};
  const records::Moment now = Now(state.clock);
  const auto done = open ? records::SignOut(store, open->id, now, person->name, !person->onList)
                    : answer && answer->closeAt
                        ? records::CloseEarlierAndSignIn(store, earlier->id, *answer->closeAt, name,
                                                         now, person->name, !person->onList)
                        : records::SignIn(store, name, now, person->name, !person->onList);
  if (!done) {
    Tell(state, done.message());
    return {};
  }
  return open ? kSignOutKept : kSignInKept;
}

}  // namespace

void RunSignInOut(services::AppState& state) {
  records::AttendanceStore& store = services::AttendanceStoreOf(state);
  std::size_t chosen = 0;
  std::string_view kept;
  for (;;) {
    const records::Moment now = Now(state.clock);
    const auto recent = store.recent(now.date);
    if (!recent) return Tell(state, std::string(kept) + recent.message());
    kept = {};
    const std::vector<DoorLine> lines = DoorLines(state.roster, *recent, now.date);
    if (lines.empty()) return services::ShowMessage(state.ui, kNoChildrenMessage);
    std::vector<std::string> items;
    for (const DoorLine& line : lines) items.push_back(line.text);
    DrawDoorHeading(state, kHeading, kKeyHint);
    kit::PickListSpec look =
        DoorList(state.ui,
                 " Sign in / out  " +
                     platform::DateText({now.date.year, now.date.month, now.date.day}) + " ",
                 kit::key::F3);
    look.start = chosen;
    // The list stays in view behind the questions about the chosen child.
    kit::PickList list(state.ui, std::move(look), std::move(items));
    chosen = list.run();
    const int key = state.ui.lastKey();
    if (key == kit::key::Esc || key == kit::key::CloseClick) return;
    const records::ChildRecord& child = state.roster.at(lines[chosen].rosterIndex);
    const std::vector<records::Visit> visits = records::VisitsOf(*recent, records::NameKey(child));
    const records::Visit* open = nullptr;
    const records::Visit* earlier = nullptr;
    for (const records::Visit& v : visits)
      if (v.here() && !v.voided) (v.in.date < now.date ? earlier : open) = &v;
    if (key == kit::key::F3) {
      if (const auto failure = CorrectTodaysTimes(state, store, child, visits, now.date))
        Tell(state, failure->message);
    } else {
      kept = SignInOrOut(state, store, child, open, earlier);
    }
  }
}

}  // namespace attendance
