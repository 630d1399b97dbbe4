#include "ledger/run_invoice.h"

#include <algorithm>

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
  for (const Entry& entry : posted) {
    const std::string account = accounts.of(entry);
    auto invoice = std::find_if(invoices.begin(), invoices.end(),
                                [&](const RunInvoice& i) { return i.account == account; });
    if (invoice == invoices.end()) {
      invoice = invoices.insert(invoices.end(), RunInvoice{});
      invoice->account = account;
    }
    invoice->charges.push_back(entry);
  }
  for (RunInvoice& invoice : invoices) {
    const std::vector<Entry> entries = EntriesOfAccount(after, invoice.account);
    std::vector<Entry> before;
    std::uint32_t lastInvoice = 0;
    for (const Entry& e : entries) {
      if (e.number >= firstPosted) continue;
      before.push_back(e);
      if (e.kind == EntryKind::Charge && e.billed) lastInvoice = e.number;
    }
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
