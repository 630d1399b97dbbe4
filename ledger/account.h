// Families and accounts. A family groups the children it pays for under a name the day care
// chooses; a child belongs to at most one. A child in no family is an account of its own,
// under the child's name. A family's entries are its children's and its own.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ledger/entry.h"
#include "ledger/entry_index.h"

namespace ledger {

struct Family {
  std::string name;
  std::vector<std::string> children;  // names as the records hold them, the first first
};

// What the accounts hold: the families, in the order they were made, every entry in the
// order it was appended, and the billing setup (the fees, the payers and the subsidies). A
// store that keeps the ledger keeps `index` up to its entries, so that an account or a
// number is found without going through them all.
struct Ledger {
  std::vector<Family> families;
  std::vector<Entry> entries;
  EntryIndex index{};
  BillingSetup setup{};
  bool started() const { return !entries.empty(); }
};

// Names of families compare without regard to ASCII case ("Smith" is SMITH).
bool SameFamilyName(std::string_view a, std::string_view b);
const Family* FamilyNamed(const std::vector<Family>& families, std::string_view name);
const Family* FamilyOf(const std::vector<Family>& families, std::string_view child);

// The account an entry belongs to now: its child's family, the child alone, or the account
// it names; looked up in a time that does not grow with the families.
class AccountIndex {
 public:
  explicit AccountIndex(const std::vector<Family>& families);
  std::string of(const Entry& entry) const;

 private:
  std::unordered_map<std::string, std::string> familyOfChild_;
  std::unordered_map<std::string, std::string> familyNamed_;  // by the name in capitals
};

// The entries of the account of that name, in the order appended.
std::vector<Entry> EntriesOfAccount(const Ledger& ledger, std::string_view account);
// The same once a change is made: with `families` in place of the ledger's and `appended`
// after its entries, without copying the ledger.
std::vector<Entry> EntriesOfAccount(const Ledger& ledger, const std::vector<Family>& families,
                                    std::span<const Entry> appended, std::string_view account);

// One account with its entries, in the order they were appended.
struct Account {
  std::string name;
  const Family* family = nullptr;  // none for a child alone
  std::vector<Entry> entries;
};
// Every account that holds an entry, is a family or is a payer's, by name.
std::vector<Account> AccountsOf(const Ledger& ledger);
// The account of that name (a family's, a payer's, or a child's own): its entries; none when
// the ledger knows no such account.
std::optional<Account> AccountNamed(const Ledger& ledger, std::string_view name);

// The next entry number and the next receipt number: one more than any given.
std::uint32_t NextEntryNumber(const std::vector<Entry>& entries);
std::uint32_t NextReceipt(const std::vector<Entry>& entries);
// The same of a ledger, by its index while it covers the entries.
std::uint32_t NextEntryNumber(const Ledger& ledger);
std::uint32_t NextReceipt(const Ledger& ledger);

}  // namespace ledger
