// Edit, Families: make a family, add and remove its children, remove a family. A child's
// entries go with the child: they count in the account the child is in now, so each change
// keeps the Balance Owed of the children it moves equal to their new parts.
#include <algorithm>

#include "billing/account_choice.h"
#include "billing/accounts_screens.h"
#include "billing/invoice.h"
#include "kit/keys.h"
#include "kit/pick_list.h"
#include "kit/window.h"
#include "records/child_names.h"
#include "records/ledger_record.h"
#include "services/accounts.h"
#include "services/colours.h"
#include "services/question_box.h"
#include "services/services.h"

namespace billing {

namespace {

constexpr std::string_view kFamiliesTitle = " Families ";
constexpr std::string_view kNewFamily = "New family";
constexpr std::string_view kAddChild = "Add a child";
constexpr std::string_view kFamiliesHint = " Enter opens   F8 removes the family   Esc leaves ";
constexpr std::string_view kChildrenHint = " Enter adds or removes a child   Esc leaves ";
constexpr std::string_view kNameTitle = " NEW FAMILY ";
constexpr std::string_view kNameKeys = "F10 makes it   Esc leaves";

// Cuts the spaces at the end only. A text of nothing but spaces comes back empty, which NewFamily
// refuses as a name.
std::string Trimmed(const std::string& text) {
  const auto end = text.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// Clears the whole row before writing, so that a short hint leaves nothing of a longer one beside
// it. Columns count from 1, hence the 1 added to the centred position.
void DrawHint(services::AppState& state, std::string_view hint) {
  kit::Screen& screen = state.ui.screen();
  const std::uint8_t attr = services::Attr(state.ui, services::Role::KeyHint);
  screen.fill({1, 24, kit::kColumns, 24}, ' ', services::Attr(state.ui, services::Role::WorkArea));
  screen.write(1 + (kit::kColumns - static_cast<int>(hint.size())) / 2, 24, hint, attr);
}

// Both lists of this screen share this layout. The keys given end the list as Enter does, and the
// caller tells them apart by the last key.
kit::PickListSpec FamilyList(std::string title, std::vector<int> keys) {
  kit::PickListSpec list;
  list.window.frame = {20, 3, 61, 22};
  list.window.borderStyle = 2;
  list.window.title = std::move(title);
  list.window.closeMark = true;
  list.itemWidth = 38;
  list.moreEndKeys = std::move(keys);
  return list;
}

// Asks about the last key pressed, so it has to be called right after the list returns, before a
// box or form reads another key. When it is true, the loops leave without using the list's index.
bool Left(const services::AppState& state) {
  const int key = state.ui.lastKey();
  return key == kit::key::Esc || key == kit::key::CloseClick;
}

// The families changed by `change` on the ledger as it stands; the children of `accounts`
// (as they are after it) keep their Balance Owed equal to their parts once the accounts
// are started. False, with the user told why, when it was not made.
using FamiliesChange = std::function<platform::Outcome<>(std::vector<ledger::Family>& families,
                                                         const ledger::Ledger& now)>;
bool ChangeFamilies(services::AppState& state, const FamiliesChange& change,
                    const std::vector<std::string>& accounts) {
  // The change works on the ledger handed to this function, not on the one the screen was drawn
  // from, as another workstation may have altered the families since. That is why each change
  // looks up its family again by name.
  auto made = state.keeper->changeAccounts(
      state, [&](const ledger::Ledger& now) -> platform::Outcome<services::RosterAccountsChange> {
        services::RosterAccountsChange result;
        std::vector<ledger::Family> families = now.families;
        // A refused change ends here, before any families or parts are put into the result.
        if (auto changed = change(families, now); !changed) return changed.failure();
        // The parts have to be worked out with the new families in place, so they go into a copy
        // of the ledger first. The copy is made before the move below empties the list.
        ledger::Ledger after = now;
        after.families = families;
        result.families = std::move(families);
        if (!after.started()) return result;
        // Each account named here brings in the parts of the children it holds after the change.
        // An account whose children keep their parts need not be named.
        for (const std::string& account : accounts) {
          auto parts = services::OwedParts(after, account);
          result.owed.insert(result.owed.end(), parts.begin(), parts.end());
        }
        return result;
      });
  if (!made) services::ShowProblem(state.ui, services::BoxLines(made.message()));
  return static_cast<bool>(made);
}

platform::Outcome<> Refused(std::string text) {
  return platform::Failure{std::move(text)};
}

// The form only collects the name. Whether it can be used is decided inside the change, so a
// family made elsewhere while the form was open still counts.
void NewFamily(services::AppState& state) {
  kit::WindowSpec layout;
  layout.frame = {20, 10, 61, 14};
  layout.borderStyle = 2;
  layout.title = std::string(kNameTitle);
  const kit::Window window(state.ui, layout);
  state.ui.screen().write(layout.frame.left + 3, layout.frame.top + 3, kNameKeys,
                          layout.interiorAttr);
  kit::FormOptions options;
  options.originCol = layout.frame.left;
  options.originRow = layout.frame.top;
  kit::Form form(state.ui,
                 {kit::TextItem("Name : ", 10, 1, static_cast<int>(records::kAccountNameWidth), 0,
                                "The family's name, such as SMITH")},
                 options);
  if (form.run() != kit::Finished) return;
  const std::string name = Trimmed(form.value(0));
  std::vector<std::string> children;
  // The roster's nodes count from 1, so the last one is count() itself.
  for (std::uint32_t node = 1; node <= state.roster.count(); ++node)
    children.push_back(records::NameKey(state.roster.at(node)));
  // No accounts are named, as a family without children moves no child's balance.
  ChangeFamilies(
      state,
      [&](std::vector<ledger::Family>& families, const ledger::Ledger&) -> platform::Outcome<> {
        if (name.empty()) return Refused("A family needs a name.");
        if (ledger::FamilyNamed(families, name))
          return Refused("There is a family " + name + " already.");
        // Entries refer to their account by name, so a family named like a child would share that
        // child's account name and the two could not be told apart.
        for (const std::string& child : children)
          if (ledger::SameFamilyName(child, name))
            return Refused(name + " is a child's name, the name of that child's own account.");
        families.push_back({name, {}});
        return {};
      },
      {});
}

// ChooseChild leaves its choice in state.currentChild, from which the key is taken before the
// change starts. Leaving the choice changes nothing.
void AddChild(services::AppState& state, const std::string& familyName) {
  if (!services::ChooseChild(state)) return;
  const std::string child = records::NameKey(state.currentChild);
  // Naming the family is enough: the child is in it once the change is made, so its part is worked
  // out with those of the others.
  ChangeFamilies(
      state,
      [&](std::vector<ledger::Family>& families, const ledger::Ledger&) -> platform::Outcome<> {
        // A child belongs to one family at a time. The search covers this family too, so adding
        // the same child twice is refused here.
        if (const ledger::Family* other = ledger::FamilyOf(families, child))
          return Refused(child + " is in the family " + other->name + " already.");
        const auto family =
            std::find_if(families.begin(), families.end(),
                         [&](const ledger::Family& f) { return f.name == familyName; });
        if (family == families.end()) return Refused("The family " + familyName + " is gone.");
        // Checked before the child is added, so a family that is already full is refused and never
        // grows past the limit.
        if (family->children.size() >= records::kFamilyChildren)
          return Refused("A family holds " + std::to_string(records::kFamilyChildren) +
                         " children at most.");
        family->children.push_back(child);
        return {};
      },
      {familyName});
}

void RemoveChild(services::AppState& state, const std::string& familyName,
                 const std::string& child) {
  const services::Answer answer =
      services::Ask(state.ui, {" REMOVE CHILD ",
                               {" ", " " + child + " leaves the family " + familyName + ". ",
                                " Its entries go with it, to its own account. ", " "},
                               " ~R~emove ",
                               " ~K~eep "});
  if (answer != services::Answer::First) return;
  // Both accounts are named because the change splits one into two: the family's for the children
  // who stay, and the child's own, where it now stands alone.
  ChangeFamilies(
      state,
      [&](std::vector<ledger::Family>& families, const ledger::Ledger&) -> platform::Outcome<> {
        for (ledger::Family& family : families) {
          if (family.name != familyName) continue;
          // A child that is no longer in the family is no error: nothing is erased and the change
          // goes through.
          std::erase(family.children, child);
          return {};
        }
        return Refused("The family " + familyName + " is gone.");
      },
      {familyName, child});
}

void RemoveFamily(services::AppState& state, const ledger::Family& family) {
  const services::Answer answer =
      services::Ask(state.ui, {" REMOVE FAMILY ",
                               {" ", " The family " + family.name + " is removed; its children ",
                                " keep their entries, each in its own account. ", " "},
                               " ~R~emove ",
                               " ~K~eep "});
  if (answer != services::Answer::First) return;
  const std::string name = family.name;
  // Once the family is gone, each child's own name is its account, so the children's names serve
  // as the list of accounts to work out again.
  std::vector<std::string> accounts = family.children;
  ChangeFamilies(
      state,
      [&](std::vector<ledger::Family>& families, const ledger::Ledger& now) -> platform::Outcome<> {
        const auto found = std::find_if(families.begin(), families.end(),
                                        [&](const ledger::Family& f) { return f.name == name; });
        if (found == families.end()) return Refused("The family " + name + " is gone.");
        // Its own entries (payments to the family) would belong to no account.
        for (const ledger::Entry& entry : now.entries)
          if (entry.child.empty() && ledger::SameFamilyName(entry.account, name))
            return Refused("The family " + name +
                           " is kept: payments were made to it, and they stay in its account.");
        families.erase(found);
        return {};
      },
      accounts);
}

// The family's children, and the line that adds one, until Esc.
void RunFamily(services::AppState& state, const std::string& name) {
  for (;;) {
    // Read again on each turn, so the list shows the change just made and those of other
    // workstations.
    const auto ledger = state.keeper->readLedger(state);
    if (!ledger) return services::ShowProblem(state.ui, services::BoxLines(ledger.message()));
    // The variable hides the namespace of the same name except before "::", where only the
    // namespace is looked for; both uses on this line depend on that.
    const ledger::Family* family = ledger::FamilyNamed(ledger->families, name);
    // A family removed meanwhile leads back to the list of families without a message.
    if (family == nullptr) return;
    std::vector<std::string> items{std::string(kAddChild)};
    items.insert(items.end(), family->children.begin(), family->children.end());
    DrawHint(state, kChildrenHint);
    const std::size_t at = kit::RunPickList(state.ui, FamilyList(" " + name + " ", {}), items);
    if (Left(state)) return;
    if (at == 0)
      AddChild(state, name);
    else
      RemoveChild(state, name, family->children[at - 1]);
  }
}

}  // namespace

// Each turn reads the ledger, shows the families and carries out one choice, then starts over, so
// no list outlives a change. A ledger that cannot be read ends the screen with the reason.
void RunFamilies(services::AppState& state) {
  for (;;) {
    const auto ledger = state.keeper->readLedger(state);
    if (!ledger) return services::ShowProblem(state.ui, services::BoxLines(ledger.message()));
    std::vector<std::string> items{std::string(kNewFamily)};
    for (const ledger::Family& family : ledger->families)
      items.push_back(Column(family.name, 26) + std::to_string(family.children.size()) +
                      (family.children.size() == 1 ? " child" : " children"));
    DrawHint(state, kFamiliesHint);
    const std::size_t at =
        kit::RunPickList(state.ui, FamilyList(std::string(kFamiliesTitle), {kit::key::F8}), items);
    if (Left(state)) return;
    // Taken before anything else can read a key, as F8 and Enter both return the index of the
    // chosen line.
    const bool removing = state.ui.lastKey() == kit::key::F8;
    if (at == 0) {
      // F8 on the "New family" line has nothing to remove, so the list just opens again.
      if (!removing) NewFamily(state);
      continue;
    }
    // Refers into this turn's ledger, which lives until the turn ends and so outlasts either call
    // below.
    const ledger::Family& family = ledger->families[at - 1];
    if (removing)
      RemoveFamily(state, family);
    else
      RunFamily(state, family.name);
  }
}

}  // namespace billing
