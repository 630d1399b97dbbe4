/*
 * Turns a finished invoice into ledger entries and stores them together with the child's payment
 * slot. PostInvoice does this inside the callback it hands to the keeper: it checks the week's
 * days against the ledger it is given, makes room through MoveOldestOut, builds the charge and the
 * payment through InvoiceEntries, and returns one change holding the entries, the child's record,
 * any history and the owed balances. Amounts arrive as field text and pass through FieldCents, so
 * the entries hold exact cents. StartedAccounts stands apart and just reads the ledger.
 */
#include "billing/invoice_accounts.h"

#include <algorithm>

#include "billing/billed_days.h"
#include "ledger/decimal.h"
#include "records/child_names.h"
#include "services/accounts.h"
#include "services/services.h"
#include "store/owed_balance.h"

namespace billing {

namespace {

constexpr std::string_view kChargeText = "Tuition";
constexpr std::string_view kNotPosted = "The payment was not recorded and the invoice not printed";

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// "Tuition 03/11/1996-03/15/1996", or the dates the period has.
std::string ChargeText(const InvoiceValues& invoice) {
  // DigitsDate gives nothing for a period field that holds no date, and that part is left out:
  // with only the second date the text is "Tuition 03/15/1996", with neither it is "Tuition".
  std::string text(kChargeText);
  const auto from = platform::DigitsDate(invoice.periodFrom);
  const auto through = platform::DigitsDate(invoice.periodThrough);
  const auto us = [](const platform::CalendarDate& d) {
    const std::string digits = platform::DigitsText(d);
    return digits.substr(0, 2) + "/" + digits.substr(2, 2) + "/" + digits.substr(4);
  };
  if (from) text += " " + us(*from);
  if (through) text += (from ? "-" : " ") + us(*through);
  return text;
}

}  // namespace

ledger::Money FieldCents(std::string_view text) {
  // Text that is no number, or a number RoundToCents gives no cents for, ends as zero, so a caller
  // cannot tell it from a typed 0.00.
  const auto value = ledger::ParseDecimal(Trimmed(text));
  const auto cents = value ? ledger::RoundToCents(*value) : std::nullopt;
  return cents.value_or(ledger::Money{});
}

std::vector<ledger::Entry> InvoiceEntries(const ledger::Ledger& now, std::string_view child,
                                          const InvoiceValues& invoice,
                                          const platform::CalendarDate& date) {
  std::vector<ledger::Entry> entries;
  if (const ledger::Money due = FieldCents(invoice.amountDue); due != ledger::Money{}) {
    ledger::Entry charge;
    charge.date = date;
    charge.kind = ledger::EntryKind::Charge;
    charge.child = child;
    charge.text = ChargeText(invoice);
    charge.amount = due;
    charge.billed = InvoiceBilled(child, invoice.weekdayHours, invoice.hoursWeek, due);
    entries.push_back(charge);
  }
  if (const ledger::Money paid = FieldCents(invoice.amountPaid); paid != ledger::Money{}) {
    ledger::Entry payment;
    payment.date = date;
    payment.kind = ledger::EntryKind::Payment;
    payment.child = child;
    payment.text = "Invoice";
    // A payment carries the opposite sign to a charge: 85.00 due and 50.00 paid post +85.00 and
    // -50.00, which together add 35.00 to the balance.
    payment.amount = -paid;
    // Numbered from the ledger passed in, so that has to be the ledger the entries are about to
    // join.
    payment.receipt = ledger::NextReceipt(now);
    entries.push_back(payment);
  }
  return entries;
}

records::HistoryRecord MoveOldestOut(records::ChildRecord& child) {
  const records::HistoryRecord oldest = records::HistoryRecord::Of(child, 1);
  const int count = child.paymentCount();
  // Slot 1 was read out above because the first copy overwrites it. Slots move in rising order, so
  // each is copied down before it is replaced: with three payments, 2 goes to 1 and 3 to 2, then
  // slot 3 is blanked and the count becomes 2. The record needs at least one payment.
  for (int k = 1; k < count; ++k) {
    const auto from = child.slot(k + 1);
    std::copy(from.begin(), from.end(), child.slot(k).begin());
  }
  const auto last = child.slot(count);
  std::fill(last.begin(), last.end(), 0x20);
  child.setPaymentCount(static_cast<std::int16_t>(count - 1));
  return oldest;
}

platform::Outcome<std::optional<ledger::Ledger>> StartedAccounts(services::AppState& state) {
  auto ledger = state.keeper->ledger(state).read();
  if (!ledger) return ledger.failure();
  if (!ledger->started()) return std::optional<ledger::Ledger>();
  return std::optional<ledger::Ledger>(std::move(*ledger));
}

bool PostInvoice(services::AppState& state, const InvoiceValues& invoice) {
  const std::uint32_t node = state.roster.currentNode();
  const records::ChildRecord opened = state.currentChild;
  const std::string key = records::NameKey(opened);
  const platform::DateTime now = state.clock.now();
  const platform::CalendarDate today{now.year, now.month, now.day};
  auto posted = state.keeper->changeAccounts(
      state,
      [&](const ledger::Ledger& ledger) -> platform::Outcome<services::RosterAccountsChange> {
        // The window filled in the days not billed when it opened; a day whose hours another
        // workstation billed since is not billed twice.
        const WeekDays meanwhile =
            BilledMeanwhile(invoice.weekdayHours, invoice.billedAtOpen,
                            BilledDays(ledger.entries, key, invoice.hoursWeek));
        // An invoice with no Amount Due posts no charge, so it bills no days and a clash does not
        // matter.
        if (FieldCents(invoice.amountDue) != ledger::Money{} && meanwhile != WeekDays{})
          return platform::Failure{"The hours of " + DayNames(meanwhile) +
                                   " were billed meanwhile, on another invoice. Nothing was "
                                   "stored: make the invoice again."};
        services::RosterAccountsChange change;
        records::ChildRecord child = opened;
        if (!HasRoomForPayment(child)) change.history.push_back(MoveOldestOut(child));
        child = WithPayment(child, invoice, now);
        change.entries = InvoiceEntries(ledger, key, invoice, today);
        for (ledger::Entry& entry : change.entries) services::MarkMade(state, entry);
        // The owed amounts are worked out on the ledger with the new entries in it; from the old
        // one, the child's Balance Owed would miss this invoice's charge and payment.
        const ledger::Ledger after = services::WithEntries(ledger, change.entries);
        const std::string account = services::AccountOfChild(after, key);
        store::SetBalanceOwed(child, services::ChildPart(after, key));
        change.children.emplace_back(node, child);
        // The other children of the family too: what the payment paid of theirs.
        change.owed = services::OwedParts(after, account);
        return change;
      });
  if (!posted) {
    services::ShowProblem(state.ui, services::BoxLines(posted.message()));
    state.printer.noteUndelivered(std::string(kNotPosted));
    return false;
  }
  return true;
}

}  // namespace billing
