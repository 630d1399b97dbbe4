// Billing one child for one period (menu code 502).
#pragma once

#include "services/app_state.h"

namespace billing {

void RunInvoice(services::AppState& state);
// Prints again the invoice of the last payment recorded for state.currentChild, as the
// invoice printed it (Billing, Reprint an invoice, or F9 on the payment history's list).
void PrintLastInvoice(services::AppState& state);

}  // namespace billing
