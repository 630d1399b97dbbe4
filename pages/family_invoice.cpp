/*
 * Lays out an account's invoice as one page, from the provider's heading down to the balance due.
 * The balance brought forward, the balance due and the deposit come ready from the invoice; the
 * total of charges alone is added up here, from the rows as they print. Each money line goes
 * through one row helper, so the amounts stand in one column.
 */
#include "pages/family_invoice.h"

#include "pages/format.h"

namespace pages {

namespace {

constexpr int kDateWidth = 12;
constexpr int kChildWidth = 26;   // a child's name of 25 and a space
constexpr int kTextWidth = 41;    // an entry's text of 40 and a space
constexpr int kAmountWidth = 12;  // the 79 columns' rest

std::string Two(int n) {
  return (n < 10 ? "0" : "") + std::to_string(n);
}

std::string Date(const platform::CalendarDate& d) {
  return Two(d.month) + "/" + Two(d.day) + "/" + std::to_string(d.year);
}

// A line of text with an amount at its right end.
std::string Row(std::string_view text, ledger::Money amount) {
  // The text gets 26 + 41 = 67 columns and is cut there, so a long one cannot push the amount out
  // of its column.
  return LeftJustify(text, kChildWidth + kTextWidth, ' ') +
         RightJustify(ledger::AmountText(amount), kAmountWidth, ' ');
}

std::string ChargeText(const ledger::Entry& e) {
  if (e.kind == ledger::EntryKind::Reversal)
    return "Reversal of " + std::to_string(e.reverses) + ": " + e.text;
  return e.text;
}

std::string PaymentText(const ledger::Entry& e) {
  // An applied deposit returns before the receipt and method are read, so neither is printed for
  // it.
  if (e.kind == ledger::EntryKind::DepositApplied) return "Deposit applied";
  std::string text =
      "Payment " + ledger::ReceiptText(e.receipt) + " " + std::string(ledger::MethodName(e.method));
  if (!e.reference.empty()) text += " " + e.reference;
  return text;
}

}  // namespace

Page FamilyInvoice(const records::ProviderRecord& provider, const ledger::RunInvoice& invoice,
                   const platform::CalendarDate& date, const platform::CalendarDate& from,
                   const platform::CalendarDate& through) {
  PageWriter page;
  for (const std::string& line : ProviderHeading(provider)) page.line(line);
  page.endLine();
  page.line("INVOICE " + invoice.account);
  page.line(LeftJustify("Date: " + Date(date), 26, ' ') + "Period: " + Date(from) + " TO " +
            Date(through));
  page.line(SeparatorLine('-'));
  page.line(Row("Balance brought forward", invoice.broughtForward));
  if (!invoice.payments.empty()) {
    page.endLine();
    page.line("Payments received");
    for (const ledger::Entry& e : invoice.payments)
      page.line(Row(LeftJustify(Date(e.date), kDateWidth, ' ') + PaymentText(e), e.amount));
  }
  page.endLine();
  page.line("Charges");
  ledger::Money charged;
  for (const ledger::Entry& e : invoice.charges) {
    // An entry with billing details takes the child's name from them, any other from the entry
    // itself.
    const std::string child = e.billed ? e.billed->child : e.child;
    page.line(Row(LeftJustify(child, kChildWidth, ' ') + ChargeText(e), e.amount));
    charged += e.amount;
  }
  page.line(Row("Total of charges", charged));
  page.line(SeparatorLine('-'));
  page.line(Row("BALANCE DUE", invoice.balanceDue));
  // A zero deposit prints no line; otherwise the sign is turned, so a negative holding shows as a
  // positive amount.
  if (invoice.depositHeld != ledger::Money())
    page.line(Row("Deposit held apart, not counted above", -invoice.depositHeld));
  return page.finish();
}

}  // namespace pages
