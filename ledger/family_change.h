// Changes of the families, as pure functions from the families as they are to the families
// after: a child joins one family at most, and a family whose own entries would belong to
// no account is kept. Names in the messages are as the records hold them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "ledger/account.h"
#include "platform/outcome.h"

namespace ledger {

// The most children a family holds (the families file keeps this many).
inline constexpr std::size_t kMostChildren = 12;

// The families with `children` added to the family `name`, made when there is none.
platform::Outcome<std::vector<Family>> WithChildren(std::vector<Family> families,
                                                    const std::string& name,
                                                    const std::vector<std::string>& children);
// The families with `children` taken out of the family `name`.
platform::Outcome<std::vector<Family>> WithoutChildren(std::vector<Family> families,
                                                       const std::string& name,
                                                       const std::vector<std::string>& children);
// The same on the ledger's families; a new family is refused under a payer's name, which is
// an account of its own.
platform::Outcome<std::vector<Family>> FamiliesWithChildren(
    const Ledger& ledger, const std::string& name, const std::vector<std::string>& children);
// The families without the family `name`, refused while entries of its own name it.
platform::Outcome<std::vector<Family>> WithoutFamily(const Ledger& ledger, const std::string& name);

// The accounts after the child named `from` was renamed `to`: the families with the child's
// name replaced, and every entry with the child's entries (and what bills the child) under
// the new name. Each is nothing
// when none of it changes. Refused when both names are in families: a child is in one.
struct RenamedAccounts {
  std::optional<std::vector<Family>> families;
  std::optional<std::vector<Entry>> entries;
  // The billing setup with the child's subsidies under the new name.
  std::optional<BillingSetup> setup = std::nullopt;
};
platform::Outcome<RenamedAccounts> AccountsAfterRename(const Ledger& ledger,
                                                       const std::string& from,
                                                       const std::string& to);

}  // namespace ledger
