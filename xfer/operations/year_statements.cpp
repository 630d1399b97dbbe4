/*
 * Makes the year-end statements by account instead of by child. StartedLedger loads the ledger,
 * and RunAccountsYearStatements groups the children by account and makes one page for each account
 * with payments in the year. YearPaymentsOfAccount merges two sources for it, split at the date of
 * the ledger's first entry: the children's own payments before that day, the ledger's payments
 * from the ledger. The pages go out through DeliverPages.
 */
#include "xfer/operations/year_statements.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "platform/clock.h"
#include "platform/dos_name.h"
#include "records/child_names.h"
#include "records/data_files.h"
#include "records/ledger_file.h"
#include "services/accounts.h"
#include "xfer/base/failure.h"
#include "xfer/formats/field_text.h"
#include "xfer/operations/payments.h"
#include "xfer/operations/sheets.h"

namespace xfer {

namespace {

// Unwraps what a reader of a data file returned, or throws a Failure that starts with the file's
// short name.
template <typename T>
T FileRead(platform::Outcome<T> outcome, const char* file) {
  if (!outcome) throw Failure::Told(platform::DosShortName(file) + ": " + outcome.message());
  return std::move(*outcome);
}

// A ledger's payment as a payment entry: its date as an invoice's entry date is written,
// its amount paid.
records::PaymentEntry AsPaymentEntry(const ledger::Entry& entry) {
  records::PaymentEntry payment;
  payment.entryDate = platform::DateText({entry.date.year, entry.date.month, entry.date.day});
  // Payments stand in the ledger as negative amounts, so the sign is turned: -2550 cents become
  // 25.50. The cast comes before the division, which would otherwise drop the cents.
  payment.amountPaid = static_cast<long double>(-entry.amount.cents()) / 100;
  return payment;
}

}  // namespace

std::optional<ledger::Ledger> StartedLedger(const Reading& reading) {
  ledger::Ledger ledger;
  if (const auto bytes = reading.bytes(store::RecordKind::Entries))
    ledger.entries = FileRead(records::ReadEntries(*bytes), records::kLedgerFileName);
  // Tested before the families are read, so a family file that cannot be read does no harm while
  // the accounts are not started.
  if (!ledger.started()) return std::nullopt;
  if (const auto bytes = reading.bytes(store::RecordKind::Families))
    ledger.families = FileRead(records::ReadFamilies(*bytes), records::kFamilyFileName);
  return ledger;
}

std::vector<pages::FamilyPayment> YearPaymentsOfAccount(
    const DataSet& data, const std::vector<const records::ChildRecord*>& children,
    const ledger::Ledger& ledger, std::string_view account, int year) {
  // The accounts start with their opening entries: what was paid before is in the slots
  // alone, what was paid since is in the ledger (an invoice posts its payment to both).
  const platform::CalendarDate started = ledger.entries.front().date;
  struct Dated {
    platform::CalendarDate date;
    pages::FamilyPayment payment;
  };
  std::vector<Dated> dated;
  for (const records::ChildRecord* child : children) {
    for (Payment& p : PaymentsOf(data, *child)) {
      const auto date = EntryDate(p.entryDate);
      // The comparison is strict: with accounts started on 1 March, a slot payment of 28 February
      // is counted here and one of 1 March is not. An entry without a readable date is left out.
      if (!date || date->year != year || !(*date < started)) continue;
      dated.push_back({*date, {records::NameKey(*child), {}, std::move(p)}});
    }
  }
  // Collected from the whole ledger and not just from this year, so a payment of December that is
  // reversed in January is left off December's year too.
  std::set<std::uint32_t> reversed;
  for (const ledger::Entry& entry : ledger.entries)
    if (entry.kind == ledger::EntryKind::Reversal) reversed.insert(entry.reverses);
  for (const ledger::Entry& entry : ledger::EntriesOfAccount(ledger, account)) {
    // An applied deposit pays as a payment does, on the day it is applied; a deposit held
    // apart pays nothing yet.
    const bool pays =
        entry.kind == ledger::EntryKind::Payment || entry.kind == ledger::EntryKind::DepositApplied;
    if (!pays || entry.date.year != year || reversed.contains(entry.number)) continue;
    dated.push_back(
        {entry.date, {entry.child, ledger::ReceiptText(entry.receipt), AsPaymentEntry(entry)}});
  }
  // A stable sort keeps payments of one day in the order they were collected.
  std::stable_sort(dated.begin(), dated.end(),
                   [](const Dated& a, const Dated& b) { return a.date < b.date; });
  std::vector<pages::FamilyPayment> payments;
  for (Dated& d : dated) payments.push_back(std::move(d.payment));
  return payments;
}

int RunAccountsYearStatements(const Invocation& run, int year, const DataSet& data,
                              const ledger::Ledger& ledger) {
  // The chosen children's accounts, in the order of their first child, each with its
  // children of the data set.
  std::vector<std::string> accounts;
  std::map<std::string, std::vector<const records::ChildRecord*>> childrenOf;
  for (const records::ChildRecord* child : ChosenChildren(run, data)) {
    const std::string account = services::AccountOfChild(ledger, records::NameKey(*child));
    if (!childrenOf.contains(account)) accounts.push_back(account);
    // Makes an empty list for the account, which marks it as chosen; the loop below fills it.
    childrenOf[account];
  }
  // Goes through the whole data set and not just the chosen children: when --child names one of
  // two children on an account, the statement still covers both.
  for (const records::ChildRecord& child : data.children) {
    const std::string account = services::AccountOfChild(ledger, records::NameKey(child));
    if (const auto found = childrenOf.find(account); found != childrenOf.end())
      found->second.push_back(&child);
  }
  const auto statements = [&](const std::function<void(const Page&)>& take) {
    std::size_t made = 0;
    for (const std::string& account : accounts) {
      const auto& children = childrenOf[account];
      const auto payments = YearPaymentsOfAccount(data, children, ledger, account, year);
      if (payments.empty()) continue;
      // An account that is not a family gets the plain statement of its first child, made from the
      // payment entries alone, without the child names and receipt texts that the family statement
      // is given.
      if (ledger::FamilyNamed(ledger.families, account)) {
        take(pages::FamilyStatement(data.provider, account, children, payments, year));
      } else {
        std::vector<records::PaymentEntry> own;
        for (const pages::FamilyPayment& p : payments) own.push_back(p.payment);
        take(pages::Statement(data.provider, *children.front(), own, year));
      }
      ++made;
    }
    return made;
  };
  return DeliverPages(run, statements,
                      "no payment was entered in " + std::to_string(year) +
                          (run.options.childName ? " for that child" : "") +
                          "; there is no statement to make");
}

}  // namespace xfer
