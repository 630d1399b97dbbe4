/*
 * Records money and corrections in the accounts: a payment or deposit received, a charge, and the
 * reversal of an earlier entry. Each command checks what was typed before it opens the
 * AccountsStore, so a wrong word changes nothing. The entry itself is built inside the function
 * given to change, from the ledger handed to it there, and the entry that change returns is the
 * one reported. A ledger read beforehand serves only to see that the accounts are started and to
 * choose the account.
 */
#include "ledger/balance.h"
#include "ledger/reversal.h"
#include "pages/account_pages.h"
#include "records/ledger_record.h"
#include "xfer/base/failure.h"
#include "xfer/base/usage.h"
#include "xfer/formats/field_text.h"
#include "xfer/operations/accounts.h"
#include "xfer/operations/sheets.h"

namespace xfer {

namespace {

// Both words must be there, though only the first is returned; callers take the amount from the
// second after this call. The reference is into the options of `run`.
const std::string& OnlyAccount(const Invocation& run, std::string_view words) {
  if (run.options.operands.size() != 2) throw UsageFailure(run, std::string(words));
  return run.options.operands[0];
}

}  // namespace

int RunPay(const Invocation& run) {
  const std::string& typed = OnlyAccount(run, "pay takes the account and the amount");
  const ledger::Money amount = TypedAmount(run, run.options.operands[1]);
  const auto date = OptionDate(run, run.options.date, "--date");
  // Tested before TypedMethod is called, since its result is used further down without another
  // test.
  if (!run.options.method)
    throw UsageFailure(run, "--method cash|cheque|card|transfer is required");
  const auto method = TypedMethod(run);
  const std::string reference = TypedReference(run);
  AccountsStore accounts(run);
  const auto roster = accounts.children();
  // Used to check and to choose, not to number: the receipt comes from the ledger that change
  // passes in.
  const ledger::Ledger before = accounts.read();
  RequireStarted(before);
  const ChosenAccount account = AccountChosen(before, roster, typed);
  const std::string child = run.options.childName
                                ? ChildOfAccount(roster, account, *run.options.childName)
                                : account.child;

  // A deposit is received as a payment is, with its receipt, and held apart.
  const bool deposit = run.options.deposit;
  // Filled inside the change and read after it, for the message and for the receipt page.
  ledger::Money balance, held;
  const auto made =
      accounts.change([&](const ledger::Ledger& now) -> platform::Outcome<records::LedgerChange> {
        ledger::Entry payment;
        payment.date = date;
        payment.kind = deposit ? ledger::EntryKind::Deposit : ledger::EntryKind::Payment;
        Address(payment, account, child);
        payment.text = deposit ? "Deposit" : "Payment";
        // Money received is entered below zero: 50.00 typed becomes -50.00, which takes a balance
        // of 120.00 to 70.00. As a deposit it makes the deposit held -50.00 instead and leaves the
        // balance alone.
        payment.amount = -amount;
        payment.method = *method;
        payment.reference = reference;
        // Taken from the ledger being changed and not from `before`, so a receipt given out
        // between the two reads is not given out again.
        payment.receipt = ledger::NextReceipt(now);
        MarkMade(run, payment);
        // The ledger does not hold the new entry yet, so it is added to a copy of the account's
        // entries to get the figures after the payment.
        std::vector<ledger::Entry> after = EntriesOf(now, account);
        after.push_back(payment);
        balance = ledger::BalanceOf(after);
        held = ledger::DepositOf(after);
        return records::LedgerChange{{payment}, {}};
      });
  const ledger::Entry& payment = made.front();
  run.console.out << "Receipt " << ledger::ReceiptText(payment.receipt) << ": "
                  << ledger::AmountText(amount) << (deposit ? " deposit" : "") << " from "
                  << Utf8(account.name) << " on " << UsDate(date) << " ("
                  << ledger::MethodName(payment.method) << ")";
  if (deposit) run.console.out << "; deposit held " << ledger::AmountText(-held);
  run.console.out << "\n";
  // The payment is already recorded at this point, whatever becomes of the page. Without a file,
  // printer or PDF asked for, the line above is the whole answer.
  if (!run.options.outputFile && !run.options.print && !run.options.pdfFile) return kExitOk;
  const records::ProviderRecord provider = accounts.provider();
  return DeliverPages(
      run,
      [&](const std::function<void(const Page&)>& take) {
        // The deposit goes on the page only for a deposit, turned positive; a plain payment passes
        // none, even when the account holds one.
        take(pages::Receipt(provider, payment, account.name, balance,
                            deposit ? std::optional<ledger::Money>(-held) : std::nullopt));
        return std::size_t{1};
      },
      "no receipt");
}

int RunCharge(const Invocation& run) {
  const std::string& typed = OnlyAccount(run, "charge takes the account and the amount");
  const ledger::Money amount = TypedAmount(run, run.options.operands[1]);
  const auto date = OptionDate(run, run.options.date, "--date");
  // A charge must name its child, even where the account would suggest one, unlike a payment.
  if (!run.options.childName) throw UsageFailure(run, "--child CHILD is required");
  if (!run.options.text) throw UsageFailure(run, "--text TEXT is required");
  const std::string text = TypedText(run, *run.options.text, records::kEntryTextWidth, "--text");
  AccountsStore accounts(run);
  const auto roster = accounts.children();
  const ledger::Ledger before = accounts.read();
  RequireStarted(before);
  const ChosenAccount account = AccountChosen(before, roster, typed);
  const std::string child = ChildOfAccount(roster, account, *run.options.childName);
  // The ledger passed in is not looked at, since a charge has no receipt and depends on no other
  // entry. The amount stays positive and so raises what is owed.
  const auto made = accounts.change([&](const ledger::Ledger&) {
    ledger::Entry charge;
    charge.date = date;
    charge.kind = ledger::EntryKind::Charge;
    Address(charge, account, child);
    charge.text = text;
    charge.amount = amount;
    MarkMade(run, charge);
    return platform::Outcome<records::LedgerChange>(records::LedgerChange{{charge}, {}});
  });
  // The entry number is not set above; it is read from the entry that change returns.
  run.console.out << "Entry " << made.front().number << ": " << ledger::AmountText(amount)
                  << " charged to " << Utf8(child) << " (" << Utf8(account.name) << ") on "
                  << UsDate(date) << "\n";
  return kExitOk;
}

int RunReverse(const Invocation& run) {
  const auto& words = run.options.operands;
  std::uint32_t number = 0;
  // The tests run from left to right, so std::stoul sees only one to nine digits: it cannot throw,
  // and 999999999 still fits in 32 bits. Zero is refused because it stands for no entry, and "007"
  // is taken as 7.
  if (words.size() != 1 || words[0].empty() || words[0].size() > 9 ||
      words[0].find_first_not_of("0123456789") != std::string::npos ||
      (number = static_cast<std::uint32_t>(std::stoul(words[0]))) == 0)
    throw UsageFailure(run, "reverse takes the number of the entry to reverse");
  if (!run.options.reason || run.options.reason->empty())
    throw UsageFailure(run, "--reason TEXT is required");
  const std::string reason =
      TypedText(run, *run.options.reason, records::kEntryTextWidth, "--reason");
  const platform::DateTime now = run.console.clock.now();
  const platform::CalendarDate today = run.options.date
                                           ? OptionDate(run, run.options.date, "--date")
                                           : platform::CalendarDate{now.year, now.month, now.day};
  AccountsStore accounts(run);
  const auto made = accounts.change(
      [&](const ledger::Ledger& ledger) -> platform::Outcome<records::LedgerChange> {
        // The entry is looked up in the ledger being changed, so one that cannot be reversed is
        // found out here, and the failure is returned in place of a change.
        auto reversal = ledger::ReversalOf(ledger, number, today, reason);
        if (!reversal) return reversal.failure();
        MarkMade(run, *reversal);
        return records::LedgerChange{{*reversal}, {}};
      });
  // The amount shown is the reversal's own, opposite to the entry's: reversing a payment of -50.00
  // shows 50.00.
  const ledger::Entry& reversal = made.front();
  run.console.out << "Entry " << reversal.number << " reverses entry " << number << ": "
                  << ledger::AmountText(reversal.amount) << " on " << UsDate(today) << "\n";
  return kExitOk;
}

}  // namespace xfer
