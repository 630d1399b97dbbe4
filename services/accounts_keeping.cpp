// How the keeper makes a change of the accounts: the store decides it on the ledger as it
// stands and makes it whole; the roster then takes the children as stored.
#include <string>
#include <unordered_map>

#include "services/services.h"
#include "services/store_keeper.h"

namespace services {

platform::Outcome<std::vector<ledger::Entry>> StoreKeeper::changeAccounts(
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
          const auto found = read_.places.find(&state.roster.at(node));
          if (found == read_.places.end())
            return platform::Failure{"A child was not read from the database; nothing was stored."};
          Known& known = read_.known[found->second];
          touched.push_back(&known);
          stored.children.emplace_back(ToSaveOver(known, *known.record), record);
        }
        return stored;
      });
  if (!made) {
    // A child whose save was refused is fetched again at the next reading.
    for (Known* known : touched) {
      known->version.version = -1;
      stale_.push_back(known->version.key);
    }
    state.roster.fetchCurrent(state.currentChild);
    return made.failure();
  }
  std::unordered_map<std::int64_t, const store::StoredChild*> stored;
  for (const store::StoredChild& child : made->children) stored[child.key] = &child;
  for (std::uint32_t node = 1; node <= state.roster.count(); ++node) {
    const auto place = read_.places.find(&state.roster.at(node));
    if (place == read_.places.end()) continue;
    Known& known = read_.known[place->second];
    const auto now = stored.find(known.version.key);
    if (now == stored.end()) continue;
    state.roster.replaceRecord(node, now->second->record);
    known.version.version = now->second->version;
  }
  state.roster.fetchCurrent(state.currentChild);
  told(state);
  return std::move(made->entries);
}

}  // namespace services
