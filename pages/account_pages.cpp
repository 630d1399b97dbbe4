#include "pages/account_pages.h"

#include "pages/format.h"

namespace pages {

namespace {

constexpr int kAmountWidth = 12;

std::string Two(int n) {
  return (n < 10 ? "0" : "") + std::to_string(n);
}

std::string Date(const platform::CalendarDate& d) {
  return Two(d.month) + "/" + Two(d.day) + "/" + std::to_string(d.year);
}

std::string Amount(ledger::Money amount) {
  return RightJustify(ledger::AmountText(amount), kAmountWidth, ' ');
}

std::string Label(std::string_view label, std::string_view value) {
  return LeftJustify(label, 18, ' ') + std::string(value);
}

void Heading(PageWriter& page, std::string_view title, const records::ProviderRecord& provider) {
  for (const std::string& line : ProviderHeading(provider)) page.line(line);
  page.endLine();
  page.line(title);
  page.line(SeparatorLine('-'));
}

}  // namespace

Page Receipt(const records::ProviderRecord& provider, const ledger::Entry& payment,
             const std::string& account, ledger::Money balanceAfter,
             std::optional<ledger::Money> depositHeldAfter) {
  PageWriter page;
  Heading(page, "RECEIPT " + ledger::ReceiptText(payment.receipt), provider);
  page.line(Label("Received from:", account));
  page.line(Label("Date received:", Date(payment.date)));
  page.line(Label("Amount:", ledger::AmountText(-payment.amount)));
  std::string method(ledger::MethodName(payment.method));
  if (!payment.reference.empty()) method += " " + payment.reference;
  page.line(Label("Paid by:", method));
  if (!payment.child.empty()) page.line(Label("For:", payment.child));
  page.endLine();
  page.line(Label("Balance after it:", ledger::AmountText(balanceAfter)));
  if (depositHeldAfter) page.line(Label("Deposit held:", ledger::AmountText(*depositHeldAfter)));
  return page.finish();
}

Page AccountStatement(const records::ProviderRecord& provider, const std::string& account,
                      const ledger::Statement& statement, const platform::CalendarDate& from,
                      const platform::CalendarDate& through) {
  PageWriter page;
  Heading(page, "STATEMENT OF ACCOUNT " + account + ", " + Date(from) + " TO " + Date(through),
          provider);
  const std::string head =
      LeftJustify("Date", 12, ' ') + LeftJustify("Entry", 7, ' ') + LeftJustify("Text", 36, ' ') +
      RightJustify("Amount", kAmountWidth, ' ') + RightJustify("Balance", kAmountWidth, ' ');
  page.line(head);
  page.line(LeftJustify("Opening balance", 55, ' ') + std::string(kAmountWidth, ' ') +
            Amount(statement.opening));
  ledger::Money heldBefore = statement.openingDeposit;
  for (const ledger::BalanceLine& line : statement.lines) {
    const ledger::Entry& e = *line.entry;
    std::string text = e.text;
    if (e.kind == ledger::EntryKind::Payment) {
      text = "Payment " + ledger::ReceiptText(e.receipt) + " " +
             std::string(ledger::MethodName(e.method));
      if (!e.reference.empty()) text += " " + e.reference;
    } else if (e.kind == ledger::EntryKind::Reversal) {
      text = "Reversal of " + std::to_string(e.reverses) + ": " + e.text;
    }
    // A deposit's entry leaves the balance as it is and says what is held after it.
    if (line.deposit != heldBefore) text += " (held " + ledger::AmountText(-line.deposit) + ")";
    heldBefore = line.deposit;
    if (!e.child.empty() && e.kind != ledger::EntryKind::Payment) text = e.child + ": " + text;
    page.line(LeftJustify(Date(e.date), 12, ' ') + LeftJustify(std::to_string(e.number), 7, ' ') +
              LeftJustify(text, 36, ' ') + Amount(e.amount) + Amount(line.balance));
  }
  page.line(SeparatorLine('-'));
  page.line(LeftJustify("Closing balance", 55, ' ') + std::string(kAmountWidth, ' ') +
            Amount(statement.closing));
  if (statement.openingDeposit != ledger::Money() || statement.closingDeposit != ledger::Money()) {
    page.line(LeftJustify("Deposit held apart at the start", 55, ' ') +
              std::string(kAmountWidth, ' ') + Amount(-statement.openingDeposit));
    page.line(LeftJustify("Deposit held apart at the end", 55, ' ') +
              std::string(kAmountWidth, ' ') + Amount(-statement.closingDeposit));
  }
  return page.finish();
}

const std::string_view kAgeingHeading =
    "Account                    0-30    31-60    61-90  over 90   credit  balance";

std::string AgeingLine(const std::string& account, const ledger::Ageing& a) {
  std::string line = LeftJustify(account, 22, ' ');
  for (const ledger::Money m :
       {a.current, a.days31to60, a.days61to90, a.over90, a.credit, a.balance()}) {
    const std::string amount = ledger::AmountText(m);
    line += amount.size() < 9 ? RightJustify(amount, 9, ' ') : " " + amount;
  }
  return line;
}

Page AgeingReport(const records::ProviderRecord& provider,
                  const std::vector<ledger::AccountAgeing>& rows,
                  const platform::CalendarDate& asOf) {
  PageWriter page;
  Heading(page, "AGEING OF ACCOUNTS AS OF " + Date(asOf), provider);
  page.line(kAgeingHeading);
  ledger::Ageing total;
  for (const ledger::AccountAgeing& row : rows) {
    page.line(AgeingLine(row.account, row.ageing));
    total += row.ageing;
  }
  page.line(SeparatorLine('-'));
  page.line(AgeingLine("Total", total));
  return page.finish();
}

}  // namespace pages
