/*
 * Lets the user make, fill and remove families through two nested pick lists: the families, and
 * the children of one family. Both loops read the ledger again on each turn, so a list shows what
 * was really stored after a change. Each list ends with one extra line for adding, told apart by
 * its position: an item number below the count of families or children is an existing one,
 * anything else is the extra line. Changes go through ChangeFamilies, which works them out on the
 * ledger handed to it rather than on the one displayed.
 */
#include <optional>
#include <string>
#include <vector>

#include "forms/ask_box.h"
#include "forms/forms.h"
#include "kit/keys.h"
#include "kit/pick_list.h"
#include "ledger/family_change.h"
#include "records/child_names.h"
#include "records/ledger_record.h"
#include "services/accounts.h"
#include "services/colours.h"
#include "services/services.h"

namespace forms {

namespace {

constexpr const char* kNewFamily = "(a new family)";
constexpr const char* kAddChild = "(add a child)";
constexpr std::string_view kFamiliesHint = " Enter opens   F8 removes the family   Esc leaves ";
constexpr std::string_view kFamilyHint =
    " Enter adds a child   F8 takes the child out   Esc goes back ";

using Families = std::vector<ledger::Family>;

// The frame drawn afresh (no box of an earlier question stays behind) with the keys' hint.
void DrawHint(services::AppState& state, std::string_view hint) {
  services::DrawFrame(state.ui);
  kit::Screen& screen = state.ui.screen();
  // Centred on the bottom line: half of the columns the hint leaves free goes before it.
  screen.write(1 + (kit::kColumns - static_cast<int>(hint.size())) / 2, 24, hint,
               services::Attr(state.ui, services::Role::KeyHint));
}

// The item chosen on a list, and the key that ended it.
struct Chosen {
  std::size_t item = 0;
  int key = 0;
};

// Callers must look at the key before the item, since after Esc the item is no choice. A list that
// passes no alsoEndsOn key, such as the one of children to add, takes no F8.
Chosen Choose(services::AppState& state, const std::string& title,
              const std::vector<std::string>& lines, int alsoEndsOn = 0) {
  kit::PickListSpec list;
  list.window.frame = {16, 5, 64, 21};
  list.window.borderStyle = 2;
  list.window.title = title;
  list.window.closeMark = true;
  list.itemWidth = 47;
  list.alsoEndsOn = alsoEndsOn;
  const std::size_t item = kit::RunPickList(state.ui, list, lines);
  // Read right after the list ends, before another box can take a key.
  const int key = state.ui.lastKey();
  // A click on the close mark is passed on as Esc, so callers have one way of leaving to test.
  return {item, key == kit::key::CloseClick ? kit::key::Esc : key};
}

// Makes the change of the families that `change` works out on the ledger as it is then; a box
// says why when it cannot be made.
template <typename Change>
void ChangeFamilies(services::AppState& state, Change change) {
  const auto made = services::ChangeKeepingOwed(
      state, [&](const ledger::Ledger& now) -> platform::Outcome<records::LedgerChange> {
        // A failure to work out the families is passed through as the failure of the whole change,
        // so its message reaches the box below.
        auto families = change(now);
        if (!families) return families.failure();
        // The first member stays empty: this change carries families and nothing else.
        return records::LedgerChange{{}, std::move(*families)};
      });
  if (!made)
    services::ShowProblem(state.ui,
                          services::BoxLines("Nothing was changed: " + made.message() + "."));
}

std::vector<std::string> RosterNames(services::AppState& state) {
  std::vector<std::string> names;
  // The walk through the roster leaves its last child current, as every walk does.
  for (std::uint32_t i = 1; i <= state.roster.count(); ++i) {
    // The roster counts from 1, and its position must be set before the fetch, which overwrites
    // state.currentChild.
    state.roster.goTo(i);
    state.roster.fetchCurrent(state.currentChild);
    names.push_back(records::NameKey(state.currentChild));
  }
  return names;
}

// The family is held by name because the ledger, and with it the Family object, is read anew on
// each turn.
void EditFamily(services::AppState& state, const std::string& name) {
  for (;;) {
    const auto ledger = state.keeper->ledger(state).read();
    if (!ledger) return services::ShowProblem(state.ui, services::BoxLines(ledger.message()));
    const ledger::Family* family = ledger::FamilyNamed(ledger->families, name);
    // The family is not there, for instance because making it was refused just before; the
    // caller's list comes back without another box.
    if (family == nullptr) return;
    // A copy, so that the line for adding does not get among the family's children.
    std::vector<std::string> lines = family->children;
    lines.push_back(kAddChild);
    DrawHint(state, kFamilyHint);
    const Chosen chosen = Choose(state, " Family " + family->name + " ", lines, kit::key::F8);
    if (chosen.key == kit::key::Esc) return;
    if (chosen.item < family->children.size()) {
      // Enter on a child does nothing; only F8 takes it out.
      if (chosen.key != kit::key::F8) continue;
      const std::string child = family->children[chosen.item];
      ChangeFamilies(state, [&](const ledger::Ledger& now) {
        return ledger::WithoutChildren(now.families, name, {child});
      });
      continue;
    }
    if (chosen.key == kit::key::F8) continue;
    // The children to offer are those on the roster that belong to no family yet, so a child has
    // to be taken out of one family before it can be added to another.
    std::vector<std::string> free;
    for (const std::string& child : RosterNames(state))
      if (!ledger::FamilyOf(ledger->families, child)) free.push_back(child);
    if (free.empty()) {
      services::ShowProblem(state.ui,
                            services::BoxLines("Every child belongs to a family already."));
      continue;
    }
    const Chosen child = Choose(state, " Add to " + family->name + " ", free);
    if (child.key == kit::key::Esc) continue;
    ChangeFamilies(state, [&](const ledger::Ledger& now) {
      // Adds the one child to the named family; RunFamilies makes the same call with no children
      // to create a family.
      return ledger::FamiliesWithChildren(now, name, {free[child.item]});
    });
  }
}

// The name typed for a new family, or none: left with Esc, or refused with a box.
std::optional<std::string> NewFamilyName(services::AppState& state) {
  kit::ItemSpec field = kit::TextItem("~N~ame", 12, 2, static_cast<int>(records::kAccountNameWidth),
                                      0, "The family's name, such as SMITH");
  field.upperCase = true;
  const auto typed = AskInBox(state, " A new family ", {field});
  // An empty name counts as leaving with Esc. The test for no answer must come first, as there is
  // no field to look at after Esc.
  if (!typed || (*typed)[0].empty()) return std::nullopt;
  const std::string name = (*typed)[0];
  for (const std::string& child : RosterNames(state)) {
    // Both names are compared by their SameNameKey, not letter by letter as typed. A family may
    // not share a child's name, because the child's own account goes by it.
    if (records::SameNameKey(child) == records::SameNameKey(name)) {
      services::ShowProblem(state.ui, services::BoxLines("A child is named " + child +
                                                         ", whose own account has that name."));
      return std::nullopt;
    }
  }
  return name;
}

}  // namespace

void RunFamilies(services::AppState& state) {
  for (;;) {
    const auto ledger = state.keeper->ledger(state).read();
    if (!ledger) return services::ShowProblem(state.ui, services::BoxLines(ledger.message()));
    std::vector<std::string> lines;
    for (const ledger::Family& family : ledger->families) {
      std::string line = family.name + ":";
      // A space goes before the first child and a comma before each later one: "SMITH: ANN, BEN".
      // A family without children shows its name and the colon.
      for (std::size_t k = 0; k < family.children.size(); ++k)
        line += (k ? ", " : " ") + family.children[k];
      lines.push_back(line);
    }
    lines.push_back(kNewFamily);
    DrawHint(state, kFamiliesHint);
    const Chosen chosen = Choose(state, " Families ", lines, kit::key::F8);
    if (chosen.key == kit::key::Esc) return;
    if (chosen.item < ledger->families.size()) {
      // Copied out, since the name is needed for a change that works on another reading of the
      // ledger.
      const std::string name = ledger->families[chosen.item].name;
      if (chosen.key == kit::key::F8) {
        ChangeFamilies(state,
                       [&](const ledger::Ledger& now) { return ledger::WithoutFamily(now, name); });
      } else {
        EditFamily(state, name);
      }
      continue;
    }
    if (chosen.key == kit::key::F8) continue;
    const auto name = NewFamilyName(state);
    if (!name) continue;
    // Typing the name of an existing family opens that family instead of making a second one.
    if (ledger::FamilyNamed(ledger->families, *name)) {
      EditFamily(state, *name);
      continue;
    }
    ChangeFamilies(state, [&](const ledger::Ledger& now) {
      return ledger::FamiliesWithChildren(now, *name, {});
    });
    // Opens the new family at once so that children can be added. If it could not be made,
    // EditFamily finds no such family and returns to this list.
    EditFamily(state, *name);
  }
}

}  // namespace forms
