/*
 * Works out changed family lists, and what a child's rename changes in the accounts, and returns
 * the result or a failure saying what stands in the way. The changes are made on copies, so a
 * refusal halfway leaves the ledger as it was. Families are found through SameFamilyName, while
 * the direct comparisons of children's names here are exact.
 */
#include "ledger/family_change.h"

#include <algorithm>

#include "ledger/billing_setup.h"

namespace ledger {

namespace {

std::string Quoted(const std::string& name) {
  return "\"" + name + "\"";
}

std::vector<Family>::iterator Named(std::vector<Family>& families, const std::string& name) {
  return std::find_if(families.begin(), families.end(),
                      [&](const Family& f) { return SameFamilyName(f.name, name); });
}

}  // namespace

platform::Outcome<std::vector<Family>> WithChildren(std::vector<Family> families,
                                                    const std::string& name,
                                                    const std::vector<std::string>& children) {
  // A child already in this same family passes, so adding it again is no error; only another
  // family's child is refused.
  for (const std::string& child : children) {
    const Family* holder = FamilyOf(families, child);
    if (holder && !SameFamilyName(holder->name, name))
      return platform::Failure{child + " belongs to the family " + Quoted(holder->name) +
                               " already; remove the child from it first"};
  }
  auto family = Named(families, name);
  // insert returns the place of the new family, which stays valid below because only its children
  // grow, not `families`.
  if (family == families.end()) family = families.insert(families.end(), {name, {}});
  // Skipping a child that is there already also drops names given twice in `children`.
  for (const std::string& child : children)
    if (std::find(family->children.begin(), family->children.end(), child) ==
        family->children.end())
      family->children.push_back(child);
  // Counted after the duplicates are gone: a family of 11 given one new child and one it holds
  // already ends at 12 and passes.
  if (family->children.size() > kMostChildren)
    return platform::Failure{"a family holds at most " + std::to_string(kMostChildren) +
                             " children"};
  return families;
}

platform::Outcome<std::vector<Family>> FamiliesWithChildren(
    const Ledger& ledger, const std::string& name, const std::vector<std::string>& children) {
  // Only a name that would make a new family is held against the payers; a family that exists is
  // extended without this check.
  if (!FamilyNamed(ledger.families, name))
    if (const Payer* payer = PayerNamed(ledger.setup, name))
      return platform::Failure{Quoted(name) + " is the payer " + Quoted(payer->name) +
                               "'s account"};
  return WithChildren(ledger.families, name, children);
}

platform::Outcome<std::vector<Family>> WithoutChildren(std::vector<Family> families,
                                                       const std::string& name,
                                                       const std::vector<std::string>& children) {
  const auto family = Named(families, name);
  if (family == families.end()) return platform::Failure{"there is no family " + Quoted(name)};
  // A child named twice in `children` is refused at its second turn, since the first has erased it
  // already.
  for (const std::string& child : children) {
    const auto at = std::find(family->children.begin(), family->children.end(), child);
    if (at == family->children.end())
      return platform::Failure{child + " is not in the family " + Quoted(family->name)};
    family->children.erase(at);
  }
  return families;
}

platform::Outcome<std::vector<Family>> WithoutFamily(const Ledger& ledger,
                                                     const std::string& name) {
  std::vector<Family> families = ledger.families;
  const auto family = Named(families, name);
  if (family == families.end()) return platform::Failure{"there is no family " + Quoted(name)};
  // Entries that name a child follow that child and do not hold the family back; only those with
  // no child depend on the family's name for their account.
  for (const Entry& entry : ledger.entries)
    if (entry.child.empty() && SameFamilyName(entry.account, family->name))
      return platform::Failure{"the family " + Quoted(family->name) +
                               " holds entries of its own (entry " + std::to_string(entry.number) +
                               "), which would belong to no account"};
  families.erase(family);
  return families;
}

platform::Outcome<RenamedAccounts> AccountsAfterRename(const Ledger& ledger,
                                                       const std::string& from,
                                                       const std::string& to) {
  RenamedAccounts renamed;
  if (from == to) return renamed;
  // When `from` is in no family the rename goes ahead even if a family already lists `to`, and the
  // child's entries then fall under that name.
  if (const Family* holder = FamilyOf(ledger.families, to);
      holder && FamilyOf(ledger.families, from))
    return platform::Failure{to + " belongs to the family " + Quoted(holder->name) + " already"};
  std::vector<Family> families = ledger.families;
  // Marks whether a name was replaced, so that an unchanged list is returned as nothing rather
  // than as an equal copy.
  bool familyChanged = false;
  for (Family& family : families)
    for (std::string& child : family.children)
      if (child == from) {
        child = to;
        familyChanged = true;
      }
  if (familyChanged) renamed.families = std::move(families);
  // A payer's part leaves the entry's own child empty and names the child only in `billed`, so a
  // test of `entry.child` alone would miss it.
  const auto bills = [&](const Entry& entry) {
    return entry.billed && entry.billed->child == from;
  };
  const auto concerns = [&](const Entry& entry) { return entry.child == from || bills(entry); };
  // The search comes first so that the whole list is copied only when at least one entry changes.
  if (std::any_of(ledger.entries.begin(), ledger.entries.end(), concerns)) {
    renamed.entries = ledger.entries;
    for (Entry& entry : *renamed.entries) {
      // The two names are replaced separately, as an entry may hold either or both; bills reads
      // only the billed child, so the first replacement does not affect the second.
      if (entry.child == from) entry.child = to;
      if (bills(entry)) entry.billed->child = to;
    }
  }
  const auto subsidised = [&](const Subsidy& subsidy) { return subsidy.child == from; };
  // Subsidies name the child as well; left under the old name, they would no longer match the
  // renamed child.
  if (std::any_of(ledger.setup.subsidies.begin(), ledger.setup.subsidies.end(), subsidised)) {
    renamed.setup = ledger.setup;
    for (Subsidy& subsidy : renamed.setup->subsidies)
      if (subsidised(subsidy)) subsidy.child = to;
  }
  return renamed;
}

}  // namespace ledger
