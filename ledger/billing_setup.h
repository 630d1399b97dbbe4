// Changes of the billing setup as pure functions from the setup as it is to the setup after:
// a payer is an account of its own, so its name is no family's, no child's and no other
// payer's; a subsidy names a payer of the setup.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/account.h"
#include "ledger/billing.h"
#include "platform/outcome.h"

namespace ledger {

// The payer of that name, without regard to ASCII case; none when there is none.
const Payer* PayerNamed(const BillingSetup& setup, std::string_view name);

// Why `name` cannot name a new payer's account: it is empty, or the name of a family, of a
// child among `children` or of a payer, without regard to ASCII case. None when it can.
std::optional<std::string> PayerNameProblem(const Ledger& ledger,
                                            const std::vector<std::string>& children,
                                            std::string_view name);

// The setup with the payer added after the others, or why it cannot be.
platform::Outcome<BillingSetup> WithPayer(const Ledger& ledger,
                                          const std::vector<std::string>& children,
                                          std::string_view name);
// The setup with the subsidy added after the others, its payer's name as the setup holds it;
// refused for a payer the setup does not hold, a percent above 100 % or a span that ends
// before it starts.
platform::Outcome<BillingSetup> WithSubsidy(const BillingSetup& setup, Subsidy subsidy);

}  // namespace ledger
