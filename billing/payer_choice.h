// Whom an account's screen is about: a family, a payer of some children's tuition, or a
// child (which means the child's account; a payment from a child names it), chosen on a
// list of the families, the payers and then every child.
#pragma once

#include <optional>
#include <string>

#include "ledger/account.h"
#include "services/app_state.h"

namespace billing {

struct Payer {
  std::string shown;    // as the list shows it: "SMITH", "BEN SMITH (SMITH)"
  std::string account;  // the account's name
  std::string child;    // the child chosen; empty for a family
};

// The payer chosen on a list titled `title`; none when the list was left with Esc.
std::optional<Payer> ChoosePayer(services::AppState& state, const ledger::Ledger& ledger,
                                 const std::string& title);

// The ledger, or none after a box said why there is none to work on: it cannot be read, or
// the accounts are not started yet.
std::optional<ledger::Ledger> StartedLedger(services::AppState& state);

// "03/22/1996"
std::string DateShown(const platform::CalendarDate& date);

}  // namespace billing
