// The invoice once the accounts are started: its Past Due is the child's part of the
// account, and F10 posts its Current Charges as a charge and its Amount Paid as a payment
// to the child's account in the same change as the payment slot.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "billing/invoice.h"
#include "ledger/account.h"
#include "records/payment_history.h"

namespace billing {

// The cents an amount field's text stands for, read exactly; 0 for text that is no number,
// as the invoice reads it.
ledger::Money FieldCents(std::string_view text);

// The charge and the payment (with the next receipt number) an invoice posts for `child`,
// dated `date`; an amount of 0 posts nothing. The charge bills the days of the invoice's
// week that it has hours for (InvoiceBilled).
std::vector<ledger::Entry> InvoiceEntries(const ledger::Ledger& now, std::string_view child,
                                          const InvoiceValues& invoice,
                                          const platform::CalendarDate& date);

// Moves the record's oldest payment entry out, the others moving up a slot: the entry
// for the payment history.
records::HistoryRecord MoveOldestOut(records::ChildRecord& child);

// The accounts as they stand when the invoice opens; none while they are not started, and
// a failure when they cannot be read (the invoice must then not be stored without them).
platform::Outcome<std::optional<ledger::Ledger>> StartedAccounts(services::AppState& state);

// Stores the invoice's payment slot and its entries together, the Balance Owed of the
// account's children kept equal to their parts. False, with the user told why, when it
// was not kept: then nothing is.
bool PostInvoice(services::AppState& state, const InvoiceValues& invoice);

}  // namespace billing
