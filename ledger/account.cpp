#include "ledger/account.h"

#include <algorithm>
#include <map>

namespace ledger {

namespace {

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

bool SameFamilyName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return Upper(x) == Upper(y); });
}

const Family* FamilyNamed(const std::vector<Family>& families, std::string_view name) {
  for (const Family& family : families)
    if (SameFamilyName(family.name, name)) return &family;
  return nullptr;
}

const Family* FamilyOf(const std::vector<Family>& families, std::string_view child) {
  for (const Family& family : families)
    if (std::find(family.children.begin(), family.children.end(), child) != family.children.end())
      return &family;
  return nullptr;
}

std::string AccountOf(const std::vector<Family>& families, const Entry& entry) {
  if (entry.child.empty()) {
    const Family* named = FamilyNamed(families, entry.account);
    return named ? named->name : entry.account;
  }
  const Family* family = FamilyOf(families, entry.child);
  return family ? family->name : entry.child;
}

std::vector<Account> AccountsOf(const Ledger& ledger) {
  std::map<std::string, Account> accounts;
  for (const Family& family : ledger.families)
    accounts[family.name] = Account{family.name, &family, {}};
  for (const Entry& entry : ledger.entries) {
    const std::string name = AccountOf(ledger.families, entry);
    Account& account = accounts[name];
    if (account.name.empty()) account.name = name;
    account.entries.push_back(entry);
  }
  std::vector<Account> all;
  all.reserve(accounts.size());
  for (auto& [name, account] : accounts) all.push_back(std::move(account));
  return all;
}

std::optional<Account> AccountNamed(const Ledger& ledger, std::string_view name) {
  const Family* family = FamilyNamed(ledger.families, name);
  const std::string wanted = family ? family->name : std::string(name);
  Account account{wanted, family, {}};
  bool known = family != nullptr;
  for (const Entry& entry : ledger.entries) {
    if (AccountOf(ledger.families, entry) != wanted) continue;
    account.entries.push_back(entry);
    known = true;
  }
  if (!known) return std::nullopt;
  return account;
}

std::uint32_t NextEntryNumber(const std::vector<Entry>& entries) {
  std::uint32_t last = 0;
  for (const Entry& entry : entries) last = std::max(last, entry.number);
  return last + 1;
}

std::uint32_t NextReceipt(const std::vector<Entry>& entries) {
  std::uint32_t last = 0;
  for (const Entry& entry : entries) last = std::max(last, entry.receipt);
  return last + 1;
}

}  // namespace ledger
