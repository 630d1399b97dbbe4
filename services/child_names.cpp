#include "services/child_names.h"

#include <string>
#include <vector>

#include "ledger/family_change.h"
#include "platform/dos_name.h"
#include "records/attendance_file.h"
#include "records/child_names.h"
#include "records/held_ledger_file.h"
#include "records/visits_journal_step.h"
#include "services/kept_files.h"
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
  lines.insert(lines.end() - 1, " ");
  lines.insert(lines.end() - 1, " Go back to change the name, or store the child all the same. ");
  return lines;
}

// Whether another child, of the roster or the archive, keeps the name `key`: the history's
// entries under it cannot be told apart, and stay under the name.
bool NameKeptByAnother(AppState& state, const std::string& key,
                       const std::vector<records::ChildRecord>& archived) {
  for (std::uint32_t i = 1; i <= state.roster.count(); ++i)
    if (i != state.roster.currentNode() && records::NameKey(state.roster.at(i)) == key) return true;
  for (const records::ChildRecord& child : archived)
    if (records::NameKey(child) == key) return true;
  return false;
}

void Refuse(AppState& state, const records::ChildRecord& previous, const std::string& why) {
  state.roster.replaceRecord(state.roster.currentNode(), previous);
  state.currentChild = previous;
  ShowProblem(state.ui,
              BoxLines("The child could not be renamed: " + why + ". Nothing was changed."));
}

}  // namespace

NameChoice AskAboutTakenName(AppState& state, const records::ChildRecord* previous) {
  const std::string name = records::NameKey(state.currentChild);
  std::string text;
  const auto taken = TakenNamesFor(state, previous);
  // A rename needs the history anyway: when it cannot be read, the store says so.
  if (!taken && previous != nullptr && !state.keeper->history(state)) return NameChoice::Store;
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
  return answer == Answer::Second ? NameChoice::Store : NameChoice::GoBack;
}

bool StoreEditedChild(AppState& state, const records::ChildRecord& previous,
                      const platform::ChangeSteps& steps) {
  const std::uint32_t node = state.roster.currentNode();
  const std::string oldKey = records::NameKey(previous);
  const std::string newKey = records::NameKey(state.currentChild);
  if (newKey == oldKey) {
    if (state.roster.replaceRecord(node, state.currentChild) != 0) return false;
    return SaveRoster(state);
  }
  auto history = ReadHistory(state.dir);
  if (!history) {
    Refuse(state, previous, history.message());
    return false;
  }
  std::vector<records::HistoryRecord> renamedHistory = *history;
  const bool historyMoves = records::RenameHistory(renamedHistory, oldKey, state.currentChild) != 0;
  const auto folder = platform::DosFolderListing::Read(state.dir);
  if (!folder) {
    Refuse(state, previous, folder.message());
    return false;
  }
  const auto archived = ReadArchive(state.dir);
  if (!archived) {
    Refuse(state, previous, archived.message());
    return false;
  }
  if (state.roster.replaceRecord(node, state.currentChild) != 0) return false;
  if (NameKeptByAnother(state, oldKey, *archived)) return SaveRoster(state);

  // The visits are renamed in the same change, under a hold of the attendance file that
  // keeps the door from signing the child in under the old name meanwhile.
  records::AttendanceFile visits(state.dir);
  const auto held = visits.hold();
  if (!held) {
    Refuse(state, previous, held.message());
    return false;
  }
  std::vector<platform::FileChange> others;
  if (historyMoves) {
    std::vector<std::uint8_t> bytes;
    for (const records::HistoryRecord& entry : renamedHistory)
      bytes.insert(bytes.end(), entry.bytes().begin(), entry.bytes().end());
    others.push_back({folder->path(records::kHistoryFileName), std::move(bytes)});
  }
  // The child's family and entries follow too, the entries file held meanwhile as an
  // invoice holds it: no entry is appended under the old name in between.
  const auto accounts = records::HeldLedgerFile::Hold(state.dir);
  if (!accounts) {
    Refuse(state, previous, accounts.message());
    return false;
  }
  const auto renamedAccounts = ledger::AccountsAfterRename(accounts->ledger(), oldKey, newKey);
  if (!renamedAccounts) {
    Refuse(state, previous, renamedAccounts.message());
    return false;
  }
  if (renamedAccounts->families)
    others.push_back({folder->path(records::kFamilyFileName),
                      records::FamilyFileBytes(*renamedAccounts->families)});
  if (renamedAccounts->entries)
    others.push_back({accounts->path(), accounts->withChildrenOf(*renamedAccounts->entries)});
  if (renamedAccounts->setup)
    others.push_back({folder->path(records::kBillingFileName),
                      records::BillingFileBytes(*renamedAccounts->setup)});
  const platform::AlsoSteps also{
      {records::VisitsRenameStep(oldKey, newKey)},
      [&](const platform::AlsoStep& step) { return records::TakeVisitsStep(visits, step); }};
  const auto change = state.childFile.saveRosterTogether(state.roster, state.currentChild,
                                                         std::move(others), steps, also);
  if (change.state == platform::ChangeOutcome::Unchanged) {
    Refuse(state, previous, change.problem);
    return false;
  }
  state.unsavedChildren.reset();
  const bool done = change.state == platform::ChangeOutcome::Done;
  if (!change.problem.empty()) {
    ShowProblem(state.ui, BoxLines((done ? "The child was renamed, but "
                                         : "The rename of the child is not finished: ") +
                                   change.problem + "."));
  }
  return done;
}

}  // namespace services
