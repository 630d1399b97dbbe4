// A deposit held apart, applied to the balance or given back: each an entry of its own,
// refused for more than the account holds as it is when the entry is made.
#include "ledger/balance.h"
#include "records/ledger_record.h"
#include "xfer/base/failure.h"
#include "xfer/base/usage.h"
#include "xfer/formats/field_text.h"
#include "xfer/operations/accounts.h"

namespace xfer {

namespace {

// What sets the two commands apart; MoveDeposit does the rest for both, so the kind also decides
// the sign of the amount there.
struct DepositMove {
  ledger::EntryKind kind;
  const char* text;     // the entry's text
  const char* done;     // what the command says it did
  const char* command;  // for the usage line
};

constexpr DepositMove kApplied{ledger::EntryKind::DepositApplied, "Deposit applied",
                               "of the deposit applied to", "apply-deposit"};
constexpr DepositMove kRefunded{ledger::EntryKind::DepositRefunded, "Deposit refunded",
                                "of the deposit refunded to", "refund-deposit"};

// Adds one entry of the given kind, or refuses it inside the callback of change(). The ledger read
// beforehand serves to check that the accounts are started and to find the account; the sums come
// from the ledger that the callback receives.
int MoveDeposit(const Invocation& run, const DepositMove& move) {
  const auto& words = run.options.operands;
  if (words.size() != 2)
    throw UsageFailure(run, std::string(move.command) + " takes the account and the amount");
  const ledger::Money amount = TypedAmount(run, words[1]);
  const platform::DateTime now = run.console.clock.now();
  const platform::CalendarDate date = run.options.date
                                          ? OptionDate(run, run.options.date, "--date")
                                          : platform::CalendarDate{now.year, now.month, now.day};
  const std::optional<ledger::Method> method = TypedMethod(run);
  const std::string reference = TypedReference(run);
  AccountsStore accounts(run);
  const auto roster = accounts.children();
  const ledger::Ledger before = accounts.read();
  RequireStarted(before);
  const ChosenAccount account = AccountChosen(before, roster, words[0]);
  const std::string child = run.options.childName
                                ? ChildOfAccount(roster, account, *run.options.childName)
                                : account.child;
  // Set in the callback and printed after it, so the message shows the sums with the new entry in
  // them.
  ledger::Money balance, held;
  const auto made =
      accounts.change([&](const ledger::Ledger& now) -> platform::Outcome<records::LedgerChange> {
        // Taken from the callback's ledger and not from `before`, so that the limit is checked
        // against the very ledger being changed.
        std::vector<ledger::Entry> entries = EntriesOf(now, account);
        // A deposit held counts as negative in DepositOf, hence the sign: a sum of -150.00 means
        // that 150.00 is held.
        const ledger::Money holds = -ledger::DepositOf(entries);
        // The full deposit may be moved: with 150.00 held, 150.00 passes and 150.01 is refused.
        if (amount > holds)
          return platform::Failure{Utf8(account.name) + " holds a deposit of " +
                                   ledger::AmountText(holds) + " only"};
        ledger::Entry entry;
        entry.date = date;
        entry.kind = move.kind;
        Address(entry, account, child);
        entry.text = move.text;
        // Applied, it pays the balance as a payment does; refunded, it is given back.
        entry.amount = move.kind == ledger::EntryKind::DepositApplied ? -amount : amount;
        entry.method = method.value_or(ledger::Method::None);
        entry.reference = reference;
        MarkMade(run, entry);
        // Added to this local list only so that both sums below count it; what is recorded is the
        // LedgerChange returned.
        entries.push_back(entry);
        balance = ledger::BalanceOf(entries);
        held = -ledger::DepositOf(entries);
        // One new entry; the second part, where the family command puts its families, stays empty.
        return records::LedgerChange{{entry}, {}};
      });
  // The entry's number is read from what change() hands back, not from the local entry.
  run.console.out << "Entry " << made.front().number << ": " << ledger::AmountText(amount) << " "
                  << move.done << " " << Utf8(account.name) << " on " << UsDate(date)
                  << "; deposit held " << ledger::AmountText(held) << ", balance "
                  << ledger::AmountText(balance) << "\n";
  return kExitOk;
}

}  // namespace

int RunApplyDeposit(const Invocation& run) {
  return MoveDeposit(run, kApplied);
}

int RunRefundDeposit(const Invocation& run) {
  return MoveDeposit(run, kRefunded);
}

}  // namespace xfer
