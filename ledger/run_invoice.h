// The invoices of a posted billing run: one for each account the run posted to (a family,
// a child alone, a payer), with the run's entries of that account, the payments received
// since the account's last invoice, the balance brought forward and the balance due.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "ledger/account.h"
#include "ledger/entry.h"

namespace ledger {

struct RunInvoice {
  std::string account;
  std::vector<Entry> charges;  // the run's entries of the account, as posted
  // Received since the last invoice, before the run: payments and deposits applied.
  std::vector<Entry> payments;
  Money broughtForward;  // the balance before the run, those payments aside
  Money balanceDue;      // broughtForward + payments + charges
  Money depositHeld;     // held apart from the balance, signed as a balance is
};

// `after` is the ledger once the run's entries `posted` (as numbered when stored) are in
// it. The account's last invoice is its last billed charge before the run; an account
// never billed before has every payment of its own listed.
std::vector<RunInvoice> RunInvoices(const Ledger& after, std::span<const Entry> posted);

}  // namespace ledger
