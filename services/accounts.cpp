/*
 * Works out what children owe from the ledger's entries and sends it along with each change of the
 * accounts. A child in a family owes its part of the family's account, a child alone the balance
 * of the account under its own name. In ChangeKeepingOwed the caller's decision runs on the ledger
 * the keeper hands over, new entries get their numbers, and the parts owed afterwards travel in
 * the same change as the entries.
 */
#include "services/accounts.h"

#include <set>
#include <utility>

#include "ledger/balance.h"
#include "platform/workstation.h"
#include "records/ledger_record.h"

namespace services {

namespace {

std::string Cut(std::string text, std::size_t width) {
  if (text.size() > width) text.resize(width);
  return text;
}

}  // namespace

// An account that is not found, or a family whose parts do not name the child, gives a default
// Money rather than a failure.
ledger::Money ChildPart(const ledger::Ledger& ledger, std::string_view child) {
  if (const ledger::Family* family = ledger::FamilyOf(ledger.families, child)) {
    const auto account = ledger::AccountNamed(ledger, family->name);
    if (!account) return {};
    for (const ledger::ChildPart& part : ledger::ChildParts(*family, account->entries))
      if (part.child == child) return part.part;
    return {};
  }
  const auto account = ledger::AccountNamed(ledger, child);
  return account ? ledger::BalanceOf(account->entries) : ledger::Money{};
}

// A name that is no family's is taken as a child's own, so even an account without entries yields
// one pair.
std::vector<std::pair<std::string, ledger::Money>> OwedParts(const ledger::Ledger& after,
                                                             std::string_view account) {
  std::vector<std::pair<std::string, ledger::Money>> parts;
  const std::vector<ledger::Entry> entries = ledger::EntriesOfAccount(after, account);
  if (const ledger::Family* family = ledger::FamilyNamed(after.families, account)) {
    for (ledger::ChildPart& part : ledger::ChildParts(*family, entries))
      parts.emplace_back(std::move(part.child), part.part);
  } else {
    parts.emplace_back(std::string(account), ledger::BalanceOf(entries));
  }
  return parts;
}

std::string AccountOfChild(const ledger::Ledger& ledger, std::string_view child) {
  const ledger::Family* family = ledger::FamilyOf(ledger.families, child);
  return family ? family->name : std::string(child);
}

// Numbers are also written back into the caller's `entries`. If the next number is 41, entries
// numbered kNew, 7, kNew become 41, 7, 42: a number already given does not advance the count.
ledger::Ledger WithEntries(const ledger::Ledger& now, std::vector<ledger::Entry>& entries) {
  ledger::Ledger after = now;
  std::uint32_t next = ledger::NextEntryNumber(now.entries);
  for (ledger::Entry& entry : entries) {
    if (entry.number == ledger::Entry::kNew) entry.number = next++;
    after.entries.push_back(entry);
  }
  return after;
}

std::vector<std::pair<std::string, ledger::Money>> OwedAfterChange(
    const ledger::Ledger& now, std::vector<ledger::Entry>& entries,
    const std::optional<std::vector<ledger::Family>>& families) {
  std::vector<std::pair<std::string, ledger::Money>> owed;
  // The ledger after the change, of the families and each touched account's entries only:
  // the ledger itself is not copied.
  std::uint32_t next = ledger::NextEntryNumber(now);
  for (ledger::Entry& entry : entries)
    if (entry.number == ledger::Entry::kNew) entry.number = next++;
  if (!now.started() && entries.empty()) return owed;
  ledger::Ledger after{families ? *families : now.families, {}, {}};
  std::set<std::string> touched;
  // Entries are assigned to accounts by the families as they stand after the change, matching the
  // ledger the parts are reckoned on.
  const ledger::AccountIndex accounts(after.families);
  for (const ledger::Entry& entry : entries) touched.insert(accounts.of(entry));
  if (families) {
    // The children of each family made, changed or removed, in their accounts after it.
    const auto changed = [](const ledger::Family& family,
                            const std::vector<ledger::Family>& others) {
      const ledger::Family* other = ledger::FamilyNamed(others, family.name);
      return other == nullptr || other->children != family.children;
    };
    // Both directions are needed: the first finds families removed or changed, the second those
    // made or changed. If a family of Ann and Ben keeps only Ann, the first pass touches the
    // family's account and Ben's new one; the second meets the family again, and the set holds it
    // once.
    for (const auto& [these, others] : {std::pair{&now.families, &std::as_const(after).families},
                                        std::pair{&std::as_const(after).families, &now.families}})
      for (const ledger::Family& family : *these)
        if (changed(family, *others))
          for (const std::string& child : family.children)
            touched.insert(AccountOfChild(after, child));
  }
  for (const std::string& account : touched) {
    // Replaces the previous account's entries, so the parts must be taken before the next turn.
    after.entries = ledger::EntriesOfAccount(now, after.families, entries, account);
    auto parts = OwedParts(after, account);
    owed.insert(owed.end(), parts.begin(), parts.end());
  }
  return owed;
}

platform::Outcome<std::vector<ledger::Entry>> ChangeKeepingOwed(
    AppState& state, const records::LedgerStore::Decision& decide) {
  return state.keeper->changeAccounts(
      state, [&](const ledger::Ledger& now) -> platform::Outcome<RosterAccountsChange> {
        auto made = decide(now);
        if (!made) return made.failure();
        RosterAccountsChange change;
        change.entries = std::move(made->entries);
        change.families = std::move(made->families);
        change.setup = std::move(made->setup);
        // Must follow the move of the entries into `change`, since it numbers them there in place.
        change.owed = OwedAfterChange(now, change.entries, change.families);
        return change;
      });
}

void MarkMade(const AppState& state, ledger::Entry& entry) {
  // Both names are cut to the capacity of their ledger record fields, losing bytes from the end.
  entry.workstation = Cut(platform::WorkstationName(), records::entry::workstation.capacity);
  entry.user = Cut(platform::UserName(), records::entry::user.capacity);
  entry.madeAt = state.clock.now();
}

}  // namespace services
