/*
 * Decides which account each ledger entry belongs to and gathers entries by account. The rule is
 * AccountIndex::of: an entry with a child goes to the family listing that child, or to the child's
 * own name when none does; an entry without one goes to the family its account names, or keeps
 * that name. EntriesOfAccount and AccountsOf both apply it. The ledger's own index, used only
 * while it covers the entries, narrows the search and supplies the next numbers.
 */
#include "ledger/account.h"

#include <algorithm>
#include <map>

#include "ledger/billing_setup.h"

namespace ledger {

namespace {

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string Capitals(std::string_view name) {
  std::string upper(name);
  for (char& c : upper) c = Upper(c);
  return upper;
}

}  // namespace

bool SameFamilyName(std::string_view a, std::string_view b) {
  // The sizes are compared first because this form of std::equal reads as much of b as a holds.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return Upper(x) == Upper(y); });
}

const Family* FamilyNamed(const std::vector<Family>& families, std::string_view name) {
  for (const Family& family : families)
    if (SameFamilyName(family.name, name)) return &family;
  return nullptr;
}

// Children are matched exactly, case included, unlike family names.
const Family* FamilyOf(const std::vector<Family>& families, std::string_view child) {
  for (const Family& family : families)
    if (std::find(family.children.begin(), family.children.end(), child) != family.children.end())
      return &family;
  return nullptr;
}

AccountIndex::AccountIndex(const std::vector<Family>& families) {
  for (const Family& family : families) {
    // emplace keeps the first entry for a key, so of two families sharing a name or a child the
    // earlier wins, as in FamilyNamed and FamilyOf. The value keeps the family's own spelling: an
    // entry under "SMITH" lands in "Smith".
    familyNamed_.emplace(Capitals(family.name), family.name);
    for (const std::string& child : family.children) familyOfChild_.emplace(child, family.name);
  }
}

std::string AccountIndex::of(const Entry& entry) const {
  if (entry.child.empty()) {
    const auto named = familyNamed_.find(Capitals(entry.account));
    return named != familyNamed_.end() ? named->second : entry.account;
  }
  const auto family = familyOfChild_.find(entry.child);
  return family != familyOfChild_.end() ? family->second : entry.child;
}

namespace {

// Where the entries that can be the account's are, by the ledger's index: its own child's
// (a child alone), its family's children's, and those with no child under its name in any
// case; in the order appended, each once.
std::vector<std::size_t> PlacesOfAccount(const Ledger& ledger, const std::vector<Family>& families,
                                         std::string_view account) {
  const EntryIndex& index = ledger.index;
  const std::string name(account);
  std::vector<std::size_t> places = index.ofChild(name);
  for (const Family& family : families)
    if (family.name == account)
      for (const std::string& child : family.children) {
        const std::vector<std::size_t>& more = index.ofChild(child);
        places.insert(places.end(), more.begin(), more.end());
      }
  const std::vector<std::size_t>& own = index.ofAccount(AccountCapitals(account));
  places.insert(places.end(), own.begin(), own.end());
  // A child may bear the account's own name and so be gathered twice; unique drops only
  // neighbours, hence the sort before it.
  std::sort(places.begin(), places.end());
  places.erase(std::unique(places.begin(), places.end()), places.end());
  return places;
}

}  // namespace

std::vector<Entry> EntriesOfAccount(const Ledger& ledger, std::string_view account) {
  return EntriesOfAccount(ledger, ledger.families, {}, account);
}

std::vector<Entry> EntriesOfAccount(const Ledger& ledger, const std::vector<Family>& families,
                                    std::span<const Entry> appended, std::string_view account) {
  const AccountIndex index(families);
  std::vector<Entry> entries;
  if (ledger.index.covers(ledger.entries)) {
    // The places are candidates only. For the account "Ann", a child listed in the family "Smith",
    // Ann's entries are found here, but of() answers "Smith" and they are left out.
    for (const std::size_t place : PlacesOfAccount(ledger, families, account))
      if (index.of(ledger.entries[place]) == account) entries.push_back(ledger.entries[place]);
  } else {
    for (const Entry& entry : ledger.entries)
      if (index.of(entry) == account) entries.push_back(entry);
  }
  for (const Entry& entry : appended)
    if (index.of(entry) == account) entries.push_back(entry);
  return entries;
}

std::vector<Account> AccountsOf(const Ledger& ledger) {
  std::map<std::string, Account> accounts;
  for (const Family& family : ledger.families)
    accounts[family.name] = Account{family.name, &family, {}};
  // Families go in first, and try_emplace leaves them alone, so a payer with exactly a family's
  // name does not replace it. Each family pointer leads into ledger.families, which must outlive
  // the result.
  for (const Payer& payer : ledger.setup.payers)
    accounts.try_emplace(payer.name, Account{payer.name, nullptr, {}});
  const AccountIndex index(ledger.families);
  for (const Entry& entry : ledger.entries) {
    const std::string name = index.of(entry);
    Account& account = accounts[name];
    // An entry whose name is neither a family's nor a payer's has just made a blank account, with
    // no family.
    if (account.name.empty()) account.name = name;
    account.entries.push_back(entry);
  }
  std::vector<Account> all;
  all.reserve(accounts.size());
  // The map hands the accounts over sorted by name in byte order, capitals before small letters.
  for (auto& [name, account] : accounts) all.push_back(std::move(account));
  return all;
}

std::optional<Account> AccountNamed(const Ledger& ledger, std::string_view name) {
  const Family* family = FamilyNamed(ledger.families, name);
  const Payer* payer = family ? nullptr : PayerNamed(ledger.setup, name);
  // EntriesOfAccount compares names exactly, so the ledger's spelling must replace the caller's:
  // "smith" becomes "Smith" before the search. A family comes before a payer.
  const std::string wanted = family ? family->name : payer ? payer->name : std::string(name);
  Account account{wanted, family, EntriesOfAccount(ledger, wanted)};
  // A family or payer without entries still has an account; any other name needs at least one
  // entry.
  if (!family && !payer && account.entries.empty()) return std::nullopt;
  return account;
}

std::uint32_t NextEntryNumber(const std::vector<Entry>& entries) {
  // Numbers 3, 7 and 5 give 8: gaps are not filled, and an empty list gives 1.
  std::uint32_t last = 0;
  for (const Entry& entry : entries) last = std::max(last, entry.number);
  return last + 1;
}

std::uint32_t NextReceipt(const std::vector<Entry>& entries) {
  std::uint32_t last = 0;
  for (const Entry& entry : entries) last = std::max(last, entry.receipt);
  return last + 1;
}

std::uint32_t NextEntryNumber(const Ledger& ledger) {
  return ledger.index.covers(ledger.entries) ? ledger.index.nextEntryNumber()
                                             : NextEntryNumber(ledger.entries);
}

std::uint32_t NextReceipt(const Ledger& ledger) {
  return ledger.index.covers(ledger.entries) ? ledger.index.nextReceipt()
                                             : NextReceipt(ledger.entries);
}

}  // namespace ledger
