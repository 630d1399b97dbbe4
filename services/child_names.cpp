#include "services/child_names.h"

#include <string>
#include <vector>

#include "records/child_names.h"
#include "services/question_box.h"
#include "services/services.h"

namespace services {

namespace {

constexpr std::string_view kStoreLabel = " ~S~tore anyway ";
constexpr std::string_view kGoBackLabel = " ~G~o back ";

// What the box says of the place that holds the name: before the name, after it.
struct HeldWords {
  records::NameHolder holder;
  std::string_view before, after;
};
constexpr std::string_view kShared =
    "\". Payments closed into the payment history are kept under the child's name, so the "
    "statements of two children of one name would each show them.";
constexpr HeldWords kHeldWords[] = {
    {records::NameHolder::ChildFile, "Another child is named \"", kShared},
    {records::NameHolder::Archive, "A child who left (in the archive) is named \"", kShared},
    {records::NameHolder::History, "The payment history holds payments under the name \"",
     "\". Stored under this name, the child is given those payments."},
};

// A holder without a row in the table gives an empty text.
std::string HeldText(records::NameHolder holder, const std::string& name) {
  for (const HeldWords& words : kHeldWords)
    if (words.holder == holder) return std::string(words.before) + name + std::string(words.after);
  return {};
}

// The names the child must not take: the other children's, the archive's and the history's
// (but for the child's own entries); or why they could not all be read.
platform::Outcome<records::TakenNames> TakenNamesFor(AppState& state,
                                                     const records::ChildRecord* previous) {
  records::TakenNames taken;
  for (std::uint32_t i = 1; i <= state.roster.count(); ++i) {
    // During an edit the current node still holds the child's own earlier record. For a new child
    // the current node is somebody else, so it counts.
    if (previous != nullptr && i == state.roster.currentNode()) continue;
    taken.add(state.roster.at(i), records::NameHolder::ChildFile);
  }
  const auto archived = state.keeper->archive(state);
  if (!archived) return archived.failure();
  taken.add(*archived, records::NameHolder::Archive);
  const auto history = state.keeper->history(state);
  if (!history) return history.failure();
  taken.add(*history, previous != nullptr ? records::NameKey(*previous) : std::string());
  return taken;
}

std::vector<std::string> QuestionLines(const std::string& text) {
  std::vector<std::string> lines = BoxLines(text);
  // Both lines go in before the last line of the box, in the order written: a, b, z becomes a, b,
  // blank, question, z. The list must have at least one line for end() - 1 to be valid.
  lines.insert(lines.end() - 1, " ");
  lines.insert(lines.end() - 1, " Go back to change the name, or store the child all the same. ");
  return lines;
}

}  // namespace

NameChoice AskAboutTakenName(AppState& state, const records::ChildRecord* previous) {
  const std::string name = records::NameKey(state.currentChild);
  std::string text;
  const auto taken = TakenNamesFor(state, previous);
  // A rename needs the history anyway: when it cannot be read, the store says so.
  if (!taken && previous != nullptr && !state.keeper->history(state)) return NameChoice::Store;
  // Without a full set of names the user is asked all the same, with the reason in place of the
  // holder. On an edit this is reached when the archive could not be read but the history could.
  if (!taken) {
    const std::string& why = taken.message();
    text = "The name \"" + name + "\" could not be checked against the archive and the " +
           "payment history: " + why + (why.ends_with('.') ? "" : ".");
  } else if (const auto holder = taken->holderOf(state.currentChild)) {
    text = HeldText(*holder, name);
  } else {
    return NameChoice::Store;
  }
  AlertBeep(state.ui);
  // Going back comes first, so that Enter keeps the child off the file.
  const Answer answer =
      Ask(state.ui, {" SAME NAME ", QuestionLines(text), kGoBackLabel, kStoreLabel});
  // Only the second button stores; every other answer goes back.
  return answer == Answer::Second ? NameChoice::Store : NameChoice::GoBack;
}

}  // namespace services
