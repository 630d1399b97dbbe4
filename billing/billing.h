// Billing one child for one period (menu code 502).
#pragma once

#include "services/app_state.h"

namespace billing {

void RunInvoice(services::AppState& state);
// Prints again the invoice of the last payment recorded for state.currentChild, as the
// invoice printed it (Billing, Reprint an invoice, or F9 on the payment history's list).
void PrintLastInvoice(services::AppState& state);
// Billing, Receive a payment (menu code 701): a family's or a child's payment stored in the
// accounts before its receipt is printed.
void RunReceivePayment(services::AppState& state);
// Billing, Account (menu code 702): a family's or child's entries with the running balance,
// newest last; F8 reverses the entry chosen, F9 prints the statement of a period.
void RunAccount(services::AppState& state);
// Billing, Billing run (menu code 703): every current child's charges of a period worked out
// from its rate and visits, reviewed (a child left out, a charge typed over) and posted
// in one change with F10.
void RunBillRun(services::AppState& state);

}  // namespace billing
