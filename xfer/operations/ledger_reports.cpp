/*
 * Turns the ledger into what the user reads: the list of entries, the export, the balances, the
 * ageing table and an account's statement. Each command checks its words and dates first, then
 * reads the ledger through an AccountsStore, works out its rows, and only then hands a writer to
 * DeliverOutput or DeliverPages. The list and the export share the rows made by Listing and differ
 * in their filters and in the form they write without the JSON option. Listed rows point into the
 * ledger they came from, so a command keeps that ledger alive until the output is delivered.
 */
#include <map>
#include <set>

#include "ledger/ageing.h"
#include "ledger/balance.h"
#include "ledger/statement.h"
#include "pages/account_pages.h"
#include "xfer/base/failure.h"
#include "xfer/base/output.h"
#include "xfer/base/usage.h"
#include "xfer/formats/field_text.h"
#include "xfer/formats/table_writers.h"
#include "xfer/operations/accounts.h"
#include "xfer/operations/ledger_commands.h"
#include "xfer/operations/sheets.h"

namespace xfer {

namespace {

using ledger::Money;

// An option not given stays without a date, which the callers take as no limit on that side; a
// given one is read by OptionDate.
std::optional<platform::CalendarDate> MaybeDate(const Invocation& run,
                                                const std::optional<std::string>& value,
                                                std::string_view option) {
  if (!value) return std::nullopt;
  return OptionDate(run, value, option);
}

// The day comes from the console's clock, the same source the other commands use, and the time of
// day is dropped.
platform::CalendarDate Today(const Invocation& run) {
  const platform::DateTime now = run.console.clock.now();
  return {now.year, now.month, now.day};
}

// A listed entry: the entry, its account, the balance of the account and the deposit it
// holds apart after it, and the entry that reversed it.
struct Listed {
  // Points into the ledger's entries, so a row must not outlive the ledger.
  const ledger::Entry* entry = nullptr;
  std::string account;
  Money balance;
  // Zero when no entry reversed this one.
  std::uint32_t reversedBy = 0;
  // Below zero while a deposit is held, so the text output shows it negated; JSON and CSV give it
  // as it is.
  Money deposit;
  bool movesDeposit = false;  // the entry changes the deposit held
};

// The entries of `ledger` (of one account when `only` names it) dated from `from` through
// `through`, by date and entry number, each with its account's balance after it.
std::vector<Listed> Listing(const ledger::Ledger& ledger, const std::optional<std::string>& only,
                            const std::optional<platform::CalendarDate>& from,
                            const std::optional<platform::CalendarDate>& through) {
  // Built from all the entries before any is filtered out, so an entry inside the period is still
  // marked when its reversal is dated after `through`.
  std::map<std::uint32_t, std::uint32_t> reversedBy;
  for (const ledger::Entry& e : ledger.entries)
    if (e.kind == ledger::EntryKind::Reversal) reversedBy[e.reverses] = e.number;
  // Running sums by account, so the entries of different accounts can come mixed in date order and
  // each row still gets its own account's figures.
  std::map<std::string, std::pair<Money, Money>> balances;  // and deposits
  std::vector<Listed> listed;
  const ledger::AccountIndex index(ledger.families);
  const ledger::EntrySides sides(ledger.entries);
  for (const ledger::Entry* e : ledger::InDateOrder(ledger.entries)) {
    std::string account = index.of(*e);
    // The tests on the account and on `through` come before the sums, because what they drop must
    // not count. The test on `from` comes after them, because earlier entries make up the balance
    // carried in. With a charge of 100.00 on March 1, a payment of 40.00 on April 5 and `from` at
    // April 1, only the payment is listed, with a balance of 60.00.
    if (only && account != *only) continue;
    if (through && e->date > *through) continue;
    auto& [balance, deposit] = balances[account];
    // The sides decide how much of an entry falls on the balance and how much on the deposit, so a
    // deposit held apart does not lower what is owed.
    balance += sides.onBalance(*e);
    const Money moved = sides.onDeposit(*e);
    deposit += moved;
    if (from && e->date < *from) continue;
    const auto by = reversedBy.find(e->number);
    // The name is given away only here, after its last use as a key; the map of balances holds its
    // own copy.
    listed.push_back({e, std::move(account), balance, by == reversedBy.end() ? 0 : by->second,
                      deposit, moved != Money()});
  }
  return listed;
}

// Entry numbers start above zero, so zero stands for no entry and is written as null.
std::string JsonNumberOrNull(std::uint32_t n) {
  return n == 0 ? "null" : std::to_string(n);
}

// Used for the method and the receipt, which many kinds of entry lack; the other texts are written
// as they are, even when empty.
std::string JsonTextOrNull(std::string_view text) {
  return text.empty() ? "null" : JsonString(text);
}

// The comma is written in front of each object but the first, so none is left hanging at the end.
// The same flag tells afterwards whether anything was written, and an empty list comes out as
// "[]". Amounts are written as text, so that a reader does not round them as floating-point
// numbers.
void ListingJson(const std::vector<Listed>& listed, Output& out) {
  out << "[";
  bool first = true;
  for (const Listed& l : listed) {
    const ledger::Entry& e = *l.entry;
    out << (first ? "\n  {" : ",\n  {") << "\"entry\": " << std::to_string(e.number)
        << ", \"date\": " << JsonString(IsoText(e.date))
        << ", \"account\": " << JsonString(Utf8(l.account))
        << ", \"kind\": " << JsonString(ledger::KindName(e.kind))
        << ", \"child\": " << JsonString(Utf8(e.child))
        << ", \"text\": " << JsonString(Utf8(e.text))
        << ", \"amount\": " << JsonString(ledger::AmountText(e.amount))
        << ", \"method\": " << JsonTextOrNull(ledger::MethodName(e.method))
        << ", \"ref\": " << JsonString(Utf8(e.reference))
        << ", \"receipt\": " << JsonTextOrNull(ledger::ReceiptText(e.receipt))
        << ", \"reverses\": " << JsonNumberOrNull(e.reverses)
        << ", \"reversedBy\": " << JsonNumberOrNull(l.reversedBy)
        << ", \"balance\": " << JsonString(ledger::AmountText(l.balance))
        << ", \"deposit\": " << JsonString(ledger::AmountText(l.deposit)) << "}";
    first = false;
  }
  out << (first ? "]\n" : "\n]\n");
}

// The order must match the cells written in ListingCsv, since nothing ties a heading to its cell
// but its place. The names are also the keys ListingJson writes, so a column added to one belongs
// in the other too.
constexpr std::string_view kListingColumns[] = {
    "entry",  "date", "account", "kind",     "child",      "text",    "amount",
    "method", "ref",  "receipt", "reverses", "reversedBy", "balance", "deposit"};

void ListingCsv(const std::vector<Listed>& listed, Output& out) {
  CsvLine header(out);
  for (std::string_view column : kListingColumns) header << column;
  header.end();
  // A number of zero means no such entry and leaves the cell empty, where the JSON has null.
  const auto number = [](std::uint32_t n) { return n == 0 ? std::string() : std::to_string(n); };
  for (const Listed& l : listed) {
    const ledger::Entry& e = *l.entry;
    CsvLine row(out);
    row << std::to_string(e.number);
    row.cell(IsoText(e.date), true);
    row.cell(Utf8(l.account), true);
    row << ledger::KindName(e.kind);
    row.cell(Utf8(e.child), true);
    row.cell(Utf8(e.text), true);
    row << ledger::AmountText(e.amount) << ledger::MethodName(e.method);
    row.cell(Utf8(e.reference), true);
    row << ledger::ReceiptText(e.receipt) << number(e.reverses) << number(l.reversedBy)
        << ledger::AmountText(l.balance) << ledger::AmountText(l.deposit);
    row.end();
  }
}

// Fills up with spaces on the right; a longer text is kept whole and pushes the rest of its line
// along rather than losing its end.
std::string Pad(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// Fills up with spaces on the left, so that amounts line up at their last digit; a longer one is
// kept whole too.
std::string RightPad(const std::string& text, std::size_t width) {
  return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

// What a listed entry says beside its amount: the text, a payment's receipt and method, and
// the reversals.
std::string Remark(const Listed& l) {
  const ledger::Entry& e = *l.entry;
  std::string remark = Utf8(e.text);
  // Money received is told by its receipt, method and reference, which take the place of the
  // entry's own text.
  if (e.kind == ledger::EntryKind::Payment || e.kind == ledger::EntryKind::Deposit) {
    remark = ledger::ReceiptText(e.receipt) + " " + std::string(ledger::MethodName(e.method));
    if (!e.reference.empty()) remark += " " + Utf8(e.reference);
  }
  // Added for whatever entry moved the deposit, a reversal included, with the sum still held after
  // it.
  if (l.movesDeposit) remark += " (deposit held " + ledger::AmountText(-l.deposit) + ")";
  // Put in front only after the deposit note is added, so the note stays at the end of the
  // reversal's text: a reversal of entry 12 that gives back a whole deposit reads "reverses 12:
  // wrong amount (deposit held 0.00)".
  if (e.kind == ledger::EntryKind::Reversal)
    remark = "reverses " + std::to_string(e.reverses) + ": " + remark;
  if (l.reversedBy != 0) remark += " [reversed by " + std::to_string(l.reversedBy) + "]";
  return remark;
}

// The widths in the loop and the spacing of the heading belong together, so a column changed in
// one must be changed in the other.
void ListingText(const std::vector<Listed>& listed, Output& out) {
  out << "Entry  Date        Account                    Kind      Child                     "
         "    Amount     Balance  Text\n";
  for (const Listed& l : listed) {
    const ledger::Entry& e = *l.entry;
    out << RightPad(std::to_string(e.number), 5) << "  " << UsDate(e.date) << "  "
        << Pad(Utf8(l.account), 25) << "  " << Pad(std::string(ledger::KindName(e.kind)), 8) << "  "
        << Pad(Utf8(e.child), 25) << "  " << RightPad(ledger::AmountText(e.amount), 10) << "  "
        << RightPad(ledger::AmountText(l.balance), 10) << "  " << Remark(l) << "\n";
  }
}

// Every account (of one family or child alone, or with an entry), by name.
std::vector<ledger::Account> AccountsAsOf(const ledger::Ledger& ledger,
                                          const std::optional<platform::CalendarDate>& asOf) {
  std::vector<ledger::Account> accounts = ledger::AccountsOf(ledger);
  // The entries are cut after the accounts are gathered, so an account whose entries are all later
  // than the date still appears, with a balance of zero.
  if (asOf)
    for (ledger::Account& account : accounts)
      account.entries = ledger::EntriesThrough(account.entries, *asOf);
  return accounts;
}

}  // namespace

// The account is optional and so are both dates; with none of them the whole ledger is listed.
int RunLedger(const Invocation& run) {
  if (run.options.operands.size() > 1) throw UsageFailure(run, "ledger takes at most one account");
  const auto from = MaybeDate(run, run.options.from, "--from");
  const auto through = MaybeDate(run, run.options.through, "--through");
  AccountsStore accounts(run);
  const ledger::Ledger ledger = accounts.read();
  std::optional<std::string> only;
  // The typed word is first settled to the account's full name, because Listing compares names
  // exactly.
  if (!run.options.operands.empty())
    only = AccountChosen(ledger, accounts.children(), run.options.operands[0]).name;
  const std::vector<Listed> listed = Listing(ledger, only, from, through);
  return DeliverOutput(run, [&](Output& out) {
    if (run.options.json) {
      ListingJson(listed, out);
    } else {
      ListingText(listed, out);
    }
    return true;
  });
}

// No account or date narrows the export, so its balances run from the first entry to the last.
// Without the JSON option it is written as CSV, not as the text table of RunLedger.
int RunExportLedger(const Invocation& run) {
  AccountsStore accounts(run);
  const ledger::Ledger ledger = accounts.read();
  const std::vector<Listed> listed = Listing(ledger, std::nullopt, std::nullopt, std::nullopt);
  return DeliverOutput(run, [&](Output& out) {
    if (run.options.json) {
      ListingJson(listed, out);
    } else {
      ListingCsv(listed, out);
    }
    return true;
  });
}

int RunBalances(const Invocation& run) {
  if (!run.options.operands.empty()) throw UsageFailure(run, "balances takes no words");
  // Without the option no entry is left out, not even one dated after today; RunAgeing takes today
  // instead.
  const auto asOf = MaybeDate(run, run.options.asOf, "--as-of");
  AccountsStore accounts(run);
  const auto all = AccountsAsOf(accounts.read(), asOf);
  return DeliverOutput(run, [&](Output& out) {
    // The JSON form holds the accounts alone; the totals belong to the text form.
    if (run.options.json) {
      out << "[";
      for (std::size_t k = 0; k < all.size(); ++k)
        out << (k ? ",\n  {" : "\n  {") << "\"account\": " << JsonString(Utf8(all[k].name))
            << ", \"balance\": "
            << JsonString(ledger::AmountText(ledger::BalanceOf(all[k].entries)))
            << ", \"deposit\": "
            << JsonString(ledger::AmountText(ledger::DepositOf(all[k].entries))) << "}";
      out << (all.empty() ? "]\n" : "\n]\n");
      return true;
    }
    // The two totals are kept apart as the account's own figures are, and the deposit is mentioned
    // on the last line only when the sum held is not zero.
    Money total, held;
    for (const ledger::Account& account : all) {
      const Money balance = ledger::BalanceOf(account.entries);
      const Money deposit = ledger::DepositOf(account.entries);
      total += balance;
      held += deposit;
      out << Pad(Utf8(account.name), 25) << "  " << RightPad(ledger::AmountText(balance), 12);
      // A deposit held apart is shown beside the balance, never in it.
      if (deposit != Money()) out << "  deposit held " << ledger::AmountText(-deposit);
      out << "\n";
    }
    out << Pad("Total", 25) << "  " << RightPad(ledger::AmountText(total), 12);
    if (held != Money()) out << "  deposit held " << ledger::AmountText(-held);
    out << "\n";
    return true;
  });
}

int RunAgeing(const Invocation& run) {
  if (!run.options.operands.empty()) throw UsageFailure(run, "ageing takes no words");
  // Ages can only be counted from some day, so a missing date becomes today here rather than
  // meaning no limit.
  const auto asOf = MaybeDate(run, run.options.asOf, "--as-of").value_or(Today(run));
  AccountsStore accounts(run);
  const auto rows = ledger::AgeingOfAccounts(accounts.read(), asOf);
  const auto amount = [](Money m) { return JsonString(ledger::AmountText(m)); };
  return DeliverOutput(run, [&](Output& out) {
    if (run.options.json) {
      out << "[";
      bool first = true;
      for (const auto& [name, a] : rows) {
        out << (first ? "\n  {" : ",\n  {") << "\"account\": " << JsonString(Utf8(name))
            << ", \"current\": " << amount(a.current)
            << ", \"days31to60\": " << amount(a.days31to60)
            << ", \"days61to90\": " << amount(a.days61to90) << ", \"over90\": " << amount(a.over90)
            << ", \"credit\": " << amount(a.credit) << ", \"balance\": " << amount(a.balance())
            << "}";
        first = false;
      }
      out << (first ? "]\n" : "\n]\n");
      return true;
    }
    // Accounts and the total go through the same writer, so their columns agree: a name of 25 and
    // six amounts of 11, which makes 91 characters under a heading of the same widths.
    const auto row = [&](const std::string& name, const ledger::Ageing& a) {
      out << Pad(name, 25);
      for (Money m : {a.current, a.days31to60, a.days61to90, a.over90, a.credit, a.balance()})
        out << RightPad(ledger::AmountText(m), 11);
      out << "\n";
    };
    out << "Ageing as of " << UsDate(asOf) << "\n"
        << Pad("Account", 25)
        << "       0-30      31-60      61-90    over 90     credit    balance\n";
    // Summed column by column, so the last line's balance is worked out by balance() from the
    // summed columns, just as an account's is from its own.
    ledger::Ageing total;
    for (const auto& [name, a] : rows) {
      row(Utf8(name), a);
      total += a;
    }
    row("Total", total);
    return true;
  });
}

// The account option is read without a test below, so this must be called only when it was given.
int RunAccountStatement(const Invocation& run) {
  if (!run.options.operands.empty())
    throw UsageFailure(run, "statement --account takes no year: give --from and --through");
  const auto from = OptionDate(run, run.options.from, "--from");
  const auto through = OptionDate(run, run.options.through, "--through");
  // Equal dates pass, giving a statement of a single day.
  if (through < from) throw UsageFailure(run, "--through is before --from");
  AccountsStore accounts(run);
  const ledger::Ledger ledger = accounts.read();
  const ChosenAccount account = AccountChosen(ledger, accounts.children(), *run.options.account);
  // All the account's entries are handed on together with the two dates, not just those of the
  // period, so what came before `from` is still there to be counted.
  const std::vector<ledger::Entry> entries = EntriesOf(ledger, account);
  const ledger::Statement statement = ledger::StatementOf(entries, from, through);
  const records::ProviderRecord provider = accounts.provider();
  return DeliverPages(
      run,
      [&](const std::function<void(const Page&)>& take) {
        // The statement is handed over in one call, and the number returned matches that.
        take(pages::AccountStatement(provider, account.name, statement, from, through));
        return std::size_t{1};
      },
      "no statement");
}

}  // namespace xfer
