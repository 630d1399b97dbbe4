// How each keeper makes a change of the accounts. In the folder, one that touches the
// children only by their Balance Owed (a payment, a reversal, the families) is appended
// through the ledger's seam and the child file saved after it; one with a payment slot or
// the payment history (an invoice) replaces the child file, the entries file and the
// history together through the folder's change journal while the entries file is locked.
// On a database every change is one transaction.
#include <algorithm>
#include <string>
#include <unordered_map>

#include "platform/dos_name.h"
#include "records/child_names.h"
#include "records/held_ledger_file.h"
#include "records/ledger_record.h"
#include "services/database_keeper.h"
#include "services/folder_keeper.h"
#include "services/kept_files.h"
#include "services/services.h"
#include "store/owed_balance.h"

namespace services {

namespace {

std::vector<std::uint8_t> FamilyBytes(const std::vector<ledger::Family>& families) {
  std::vector<std::uint8_t> bytes;
  for (const ledger::Family& family : families) {
    const records::FamilyBytes record = records::FamilyRecordOf(family);
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  return bytes;
}

}  // namespace

platform::Outcome<std::vector<ledger::Entry>> FolderKeeper::changeAccounts(
    AppState& state, const RosterAccountsDecision& decide) {
  bool whole = false;
  std::vector<std::pair<std::string, ledger::Money>> owed;
  auto made = ledger(state).change(
      [&](const ledger::Ledger& now) -> platform::Outcome<records::LedgerChange> {
        auto change = decide(now);
        if (!change) return change.failure();
        if (!change->children.empty() || !change->history.empty()) {
          // Not made here: decided again and made whole below.
          whole = true;
          return platform::Failure{"made whole through the change journal"};
        }
        owed = std::move(change->owed);
        return records::LedgerChange{std::move(change->entries), std::move(change->families),
                                     std::move(change->setup)};
      });
  if (whole) return changeTogether(state, decide);
  if (!made) return made.failure();
  bool changed = false;
  for (const auto& [name, amount] : owed) {
    for (std::uint32_t node = 1; node <= state.roster.count(); ++node) {
      records::ChildRecord child = state.roster.at(node);
      if (records::NameKey(child) != name || !store::SetBalanceOwed(child, amount)) continue;
      state.roster.replaceRecord(node, child);
      changed = true;
    }
  }
  // A save that fails is told and offered again before the next change, as every save of
  // the child file is: the entries are kept, and so is the Balance Owed in memory meanwhile.
  if (changed) SaveRoster(state);
  return made;
}

platform::Outcome<std::vector<ledger::Entry>> FolderKeeper::changeTogether(
    AppState& state, const RosterAccountsDecision& decide) {
  auto held = records::HeldLedgerFile::Hold(state.dir);
  if (!held) return held.failure();
  auto change = decide(held->ledger());
  if (!change) return change.failure();
  if (const auto mixed =
          records::MixedChangeProblem(!change->entries.empty(), change->families, change->setup))
    return platform::Failure{*mixed};
  auto folder = platform::DosFolderListing::Read(state.dir);
  if (!folder) return folder.failure();
  std::vector<platform::FileChange> others;
  if (!change->entries.empty())
    others.push_back({held->path(), held->withAppended(change->entries)});
  if (change->families)
    others.push_back({folder->path(records::kFamilyFileName), FamilyBytes(*change->families)});
  if (change->setup) {
    std::vector<std::uint8_t> bytes;
    for (const records::BillingBytes& record : records::BillingRecordsOf(*change->setup))
      bytes.insert(bytes.end(), record.begin(), record.end());
    others.push_back({folder->path(records::kBillingFileName), std::move(bytes)});
  }
  if (!change->history.empty()) {
    auto history = ReadHistory(state.dir);
    if (!history) return history.failure();
    std::vector<std::uint8_t> bytes;
    for (const auto* part : {&*history, &change->history})
      for (const records::HistoryRecord& entry : *part)
        bytes.insert(bytes.end(), entry.bytes().begin(), entry.bytes().end());
    others.push_back({folder->path(records::kHistoryFileName), std::move(bytes)});
  }
  // The roster takes the changed children; they go back when the change is not made.
  std::vector<std::pair<std::uint32_t, records::ChildRecord>> before;
  for (const auto& [node, record] : change->children) {
    before.emplace_back(node, state.roster.at(node));
    state.roster.replaceRecord(node, record);
  }
  for (const auto& [name, amount] : change->owed) {
    for (std::uint32_t node = 1; node <= state.roster.count(); ++node) {
      records::ChildRecord child = state.roster.at(node);
      if (records::NameKey(child) != name || !store::SetBalanceOwed(child, amount)) continue;
      before.emplace_back(node, state.roster.at(node));
      state.roster.replaceRecord(node, child);
    }
  }
  const platform::ChangeOutcome outcome = state.childFile.saveRosterTogether(
      state.roster, state.currentChild, std::move(others), steps_);
  if (outcome.state == platform::ChangeOutcome::Unchanged) {
    for (auto k = before.rbegin(); k != before.rend(); ++k)
      state.roster.replaceRecord(k->first, k->second);
    state.roster.fetchCurrent(state.currentChild);
    return platform::Failure{"Nothing was stored: " + outcome.problem};
  }
  state.unsavedChildren.reset();
  if (outcome.state == platform::ChangeOutcome::Pending)
    ShowProblem(state.ui, BoxLines("The change is decided but not finished: " + outcome.problem +
                                   ". The next start of BRELO finishes it."));
  return std::move(change->entries);
}

platform::Outcome<std::vector<ledger::Entry>> DatabaseKeeper::changeAccounts(
    AppState& state, const RosterAccountsDecision& decide) {
  std::vector<Known*> touched;
  auto made = store_->changeAccounts(
      [&](const ledger::Ledger& now) -> platform::Outcome<store::AccountsChange> {
        touched.clear();
        auto change = decide(now);
        if (!change) return change.failure();
        store::AccountsChange stored{
            std::move(change->entries), std::move(change->families), {},
            std::move(change->history), std::move(change->owed),     std::move(change->setup)};
        for (const auto& [node, record] : change->children) {
          const auto found = places_.find(&state.roster.at(node));
          if (found == places_.end())
            return platform::Failure{"A child was not read from the database; nothing was stored."};
          Known& known = known_[found->second];
          touched.push_back(&known);
          stored.children.emplace_back(ToSaveOver(known, *known.record), record);
        }
        return stored;
      });
  if (!made) {
    // A child whose save was refused is fetched again at the next reading.
    for (Known* known : touched) known->version.version = -1;
    return made.failure();
  }
  std::unordered_map<std::int64_t, const store::StoredChild*> stored;
  for (const store::StoredChild& child : made->children) stored[child.key] = &child;
  for (std::uint32_t node = 1; node <= state.roster.count(); ++node) {
    const auto place = places_.find(&state.roster.at(node));
    if (place == places_.end()) continue;
    Known& known = known_[place->second];
    const auto now = stored.find(known.version.key);
    if (now == stored.end()) continue;
    state.roster.replaceRecord(node, now->second->record);
    known.version.version = now->second->version;
  }
  state.roster.fetchCurrent(state.currentChild);
  return std::move(made->entries);
}

}  // namespace services
