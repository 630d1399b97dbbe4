#include "ledger/run_invoice.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "ledger/balance.h"

namespace ledger {

std::vector<RunInvoice> RunInvoices(const Ledger& after, std::span<const Entry> posted) {
  std::vector<RunInvoice> invoices;
  if (posted.empty()) return invoices;
  const AccountIndex accounts(after.families);
  const std::uint32_t firstPosted =
      std::min_element(posted.begin(), posted.end(), [](const Entry& a, const Entry& b) {
        return a.number < b.number;
      })->number;
  // The invoices in the order their accounts were first posted to, and what each account
  // held before the run, found in one pass over the ledger.
  std::unordered_map<std::string, std::size_t> invoiceOf;
  for (const Entry& entry : posted) {
    const std::string account = accounts.of(entry);
    const auto [place, added] = invoiceOf.try_emplace(account, invoices.size());
    if (added) invoices.push_back(RunInvoice{account, {}, {}, {}, {}, {}});
    invoices[place->second].charges.push_back(entry);
  }
  std::vector<std::vector<Entry>> earlier(invoices.size());
  for (const Entry& e : after.entries) {
    if (e.number >= firstPosted) continue;
    if (const auto place = invoiceOf.find(accounts.of(e)); place != invoiceOf.end())
      earlier[place->second].push_back(e);
  }
  for (std::size_t k = 0; k < invoices.size(); ++k) {
    RunInvoice& invoice = invoices[k];
    const std::vector<Entry>& before = earlier[k];
    std::uint32_t lastInvoice = 0;
    for (const Entry& e : before)
      if (e.kind == EntryKind::Charge && e.billed) lastInvoice = e.number;
    const EntrySides sides(before);
    Money received;
    for (const Entry& e : before)
      if ((e.kind == EntryKind::Payment || e.kind == EntryKind::DepositApplied) &&
          e.number > lastInvoice) {
        invoice.payments.push_back(e);
        received += sides.onBalance(e);
      }
    invoice.broughtForward = BalanceOf(before) - received;
    std::vector<Entry> through = before;
    through.insert(through.end(), invoice.charges.begin(), invoice.charges.end());
    invoice.balanceDue = BalanceOf(through);
    invoice.depositHeld = DepositOf(through);
  }
  return invoices;
}

}  // namespace ledger
