// xfer4 bill-run: the charges of a period for every current child, listed for review, and
// with --post stored in one change of the accounts and the families' invoices written.
#include <algorithm>
#include <string>
#include <vector>

#include "ledger/ageing.h"
#include "ledger/bill_run.h"
#include "ledger/calendar_days.h"
#include "ledger/run_invoice.h"
#include "pages/family_invoice.h"
#include "records/bill_run_inputs.h"
#include "xfer/base/failure.h"
#include "xfer/base/output.h"
#include "xfer/base/usage.h"
#include "xfer/formats/field_text.h"
#include "xfer/formats/table_writers.h"
#include "xfer/operations/accounts.h"
#include "xfer/operations/sheets.h"

namespace xfer {

namespace {

using ledger::Money;

// A run covers at most a year and a week, so that a typing slip cannot make it bill ages.
constexpr int kLongestRunDays = 371;

// Text that fills or exceeds the width is returned whole: a long name pushes the columns after it
// to the right and is not cut.
std::string Pad(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// The spaces go in front, so that amounts line up at their last digit: "5.00" in a width of 10
// gets six spaces before it.
std::string RightPad(const std::string& text, std::size_t width) {
  return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

// An empty list gives "[]", so "open" and "flagged" are present in the JSON even when no visit was
// left out.
std::string LeftOutJson(const std::vector<ledger::LeftOutVisit>& visits) {
  std::string text = "[";
  for (std::size_t k = 0; k < visits.size(); ++k)
    text += std::string(k ? ", " : "") + "{\"child\": " + JsonString(Utf8(visits[k].child)) +
            ", \"date\": " + JsonString(UsDate(visits[k].date)) + "}";
  return text + "]";
}

// What a posting stored, by account, in the order first posted to.
std::vector<std::pair<std::string, Money>> PostedByAccount(const ledger::Ledger& books,
                                                           const std::vector<ledger::Entry>& made) {
  const ledger::AccountIndex accounts(books.families);
  std::vector<std::pair<std::string, Money>> by;
  // A plain search of the list keeps the order of first posting, which a sorted map would lose.
  // Entries of 100.00 to A, 50.00 to B and -10.00 to A give A 90.00, then B 50.00.
  for (const ledger::Entry& e : made) {
    const std::string account = accounts.of(e);
    auto at = std::find_if(by.begin(), by.end(), [&](const auto& p) { return p.first == account; });
    // insert returns the place of the new element, so the addition below works for an account just
    // added as for one found. The old iterator may not be used after the insert, which can move
    // the elements.
    if (at == by.end()) at = by.insert(by.end(), {account, Money()});
    at->second += e.amount;
  }
  return by;
}

// The result of --post for the writers below. With posted true and made empty, the run was in the
// ledger already and nothing was added; with posted false, the other two stay empty.
struct Posting {
  bool posted = false;  // --post was given
  std::vector<ledger::Entry> made;
  std::vector<std::pair<std::string, Money>> byAccount;
};

// The members "state", "reversed" and "posted" appear only when they have something to tell: a
// line that is not new, entries to reverse, or a run with --post. A reader of the JSON has to take
// their absence as the plain case.
void WriteJson(Output& out, const ledger::BillRun& run, const Posting& posting) {
  out << "{\"lines\": [";
  for (std::size_t k = 0; k < run.lines.size(); ++k) {
    const ledger::RunLine& l = run.lines[k];
    out << (k ? ",\n  {" : "\n  {") << "\"account\": " << JsonString(Utf8(l.account))
        << ", \"child\": " << JsonString(Utf8(l.child))
        << ", \"kind\": " << JsonString(ledger::ChargeKindName(l.kind))
        << ", \"text\": " << JsonString(Utf8(l.text))
        << ", \"amount\": " << JsonString(ledger::AmountText(l.amount));
    if (l.state != ledger::LineState::New)
      out << ", \"state\": " << JsonString(ledger::LineStateName(l.state));
    out << "}";
  }
  out << (run.lines.empty() ? "]" : "\n]")
      << ",\n\"total\": " << JsonString(ledger::AmountText(run.total))
      << ",\n\"open\": " << LeftOutJson(run.open) << ",\n\"flagged\": " << LeftOutJson(run.flagged);
  if (!run.toReverse.empty()) {
    out << ",\n\"reversed\": [";
    for (std::size_t k = 0; k < run.toReverse.size(); ++k)
      out << (k ? ", " : "") << std::to_string(run.toReverse[k].number);
    out << "]";
  }
  if (posting.posted) {
    // "postedAlready" is worked out from the entries made, so it is true exactly when "entries" is
    // 0.
    out << ",\n\"posted\": {\"entries\": " << std::to_string(posting.made.size())
        << ", \"postedAlready\": " << (posting.made.empty() ? "true" : "false")
        << ", \"accounts\": [";
    for (std::size_t k = 0; k < posting.byAccount.size(); ++k)
      out << (k ? ", " : "") << "{\"account\": " << JsonString(Utf8(posting.byAccount[k].first))
          << ", \"amount\": " << JsonString(ledger::AmountText(posting.byAccount[k].second)) << "}";
    out << "]}";
  }
  out << "}\n";
}

// Lists the lines of the run, the total, the entries it reverses and then the visits left out. A
// row's state follows the amount, past the last headed column, and is left off for a new line.
void WriteTable(Output& out, const ledger::BillRun& run, const platform::CalendarDate& from,
                const platform::CalendarDate& through) {
  out << "Billing run " << UsDate(from) << " through " << UsDate(through) << "\n"
      << Pad("Account", 16) << "  " << Pad("Child", 25) << "  " << Pad("Kind", 8) << "  "
      << Pad("Text", 40) << "  " << RightPad("Amount", 10) << "\n";
  for (const ledger::RunLine& l : run.lines) {
    std::string row = Pad(Utf8(l.account), 16) + "  " + Pad(Utf8(l.child), 25) + "  " +
                      Pad(std::string(ledger::ChargeKindName(l.kind)), 8) + "  " +
                      Pad(Utf8(l.text), 40) + "  " + RightPad(ledger::AmountText(l.amount), 10);
    if (l.state != ledger::LineState::New)
      row += "  " + std::string(ledger::LineStateName(l.state));
    out << row << "\n";
  }
  // The label fills the four text columns and the gaps between them, 95 characters, so that the
  // total stands under the amounts. A change to a column's width in the heading or the rows has to
  // be made here too.
  out << Pad("Total", 16 + 2 + 25 + 2 + 8 + 2 + 40) << "  "
      << RightPad(ledger::AmountText(run.total), 10) << "\n";
  // An entry that records what it billed is shown under the child named there; the entry's own
  // child is used only when it has no such record.
  for (const ledger::Entry& e : run.toReverse)
    out << "Reverses entry " << e.number << ": " << Utf8(e.billed ? e.billed->child : e.child)
        << ", " << Utf8(e.text) << ", " << ledger::AmountText(e.amount) << "\n";
  const auto leftOut = [&](std::string_view what, const std::vector<ledger::LeftOutVisit>& v) {
    for (const ledger::LeftOutVisit& visit : v)
      out << what << " visit, not billed: " << Utf8(visit.child) << " " << UsDate(visit.date)
          << "\n";
  };
  leftOut("Open", run.open);
  leftOut("Flagged", run.flagged);
}

void TellPosting(std::ostream& out, const Posting& posting, const platform::CalendarDate& from,
                 const platform::CalendarDate& through) {
  if (posting.made.empty()) {
    out << "The run " << UsDate(from) << " through " << UsDate(through)
        << " was posted already; nothing was added.\n";
    return;
  }
  out << "Posted " << posting.made.size() << " entries:";
  for (std::size_t k = 0; k < posting.byAccount.size(); ++k)
    out << (k ? ", " : " ") << Utf8(posting.byAccount[k].first) << " "
        << ledger::AmountText(posting.byAccount[k].second);
  out << ".\n";
}

}  // namespace

// Checks the options, works the run out on the ledger as read, and with --post works it out again
// inside the change that stores it. The result goes out either as a table or JSON, or, when an
// invoice option is given, as a table on the console and the invoices as pages.
int RunBillRun(const Invocation& run) {
  if (!run.options.operands.empty()) throw UsageFailure(run, "bill-run takes no words");
  const auto from = OptionDate(run, run.options.from, "--from");
  const auto through = OptionDate(run, run.options.through, "--through");
  if (through < from) throw UsageFailure(run, "--through is before --from");
  // Both end days belong to the run, so a difference of 370 days is a run of 371 and still
  // allowed, while 371 is refused.
  if (ledger::DaysBetween(from, through) >= kLongestRunDays)
    throw UsageFailure(run, "a run covers at most " + std::to_string(kLongestRunDays) + " days");
  const bool invoices = run.options.outputFile || run.options.pdfFile || run.options.print;
  if (invoices && !run.options.post)
    throw UsageFailure(run, "-o, --pdf and --print write the invoices of a posted run: add --post");
  // The clock is read once, so that the listing, the entries and the invoices carry the same day
  // even if midnight passes meanwhile.
  const platform::DateTime clock = run.console.clock.now();
  const platform::CalendarDate today{clock.year, clock.month, clock.day};

  AccountsStore accounts(run);
  const auto roster = accounts.children();
  // The visits of the period's weeks, one that began the day before included.
  const auto visits = accounts.visits(ledger::DaysAfter(ledger::MondayOf(from), -1));
  ledger::Ledger books = accounts.read();
  // Without --post this is what is shown. With it, the change below replaces it.
  ledger::BillRun listed = ledger::WorkOutRun(
      records::RunInputsOf(roster, visits, books, from, through, today), books.entries);

  Posting posting;
  if (run.options.post) {
    RequireStarted(books);
    posting.posted = true;
    // Decided on the ledger as it is while the change holds it, so that two posts at once
    // post the run once.
    posting.made =
        accounts.change([&](const ledger::Ledger& now) -> platform::Outcome<records::LedgerChange> {
          // Assigned to the outer variable, so that the table or JSON shows the run as it was
          // worked out for posting and not the earlier listing, which another post may have
          // outdated.
          listed = ledger::WorkOutRun(
              records::RunInputsOf(roster, visits, now, from, through, today), now.entries);
          auto entries = ledger::RunEntries(listed, now, today);
          if (!entries) return entries.failure();
          // The entries are marked before they are moved into the change; after the move the local
          // list no longer holds them.
          for (ledger::Entry& e : *entries) MarkMade(run, e);
          return records::LedgerChange{std::move(*entries), {}};
        });
    // The ledger is read again because the copy from before the change lacks the new entries, and
    // both the sums by account and the invoices are worked out from it.
    books = accounts.read();
    posting.byAccount = PostedByAccount(books, posting.made);
  }

  if (!invoices) {
    const int code = DeliverOutput(run, [&](Output& out) {
      if (run.options.json) {
        WriteJson(out, listed, posting);
      } else {
        WriteTable(out, listed, from, through);
      }
      return true;
    });
    // With --json this sentence would follow the JSON text and spoil it for a parser; there the
    // "posted" member tells the same.
    if (posting.posted && !run.options.json) TellPosting(run.console.out, posting, from, through);
    return code;
  }
  // In this branch -o, --pdf and --print are about the invoices, so the table gets an Output of
  // its own that passes its text to the console.
  Output screen([&](std::string_view text) {
    run.console.out << text;
    return 0;
  });
  WriteTable(screen, listed, from, through);
  // Finished before TellPosting writes straight to the same stream, so that the table's text comes
  // out ahead of the sentence about the posting.
  screen.finish();
  TellPosting(run.console.out, posting, from, through);
  const records::ProviderRecord provider = accounts.provider();
  // Only the entries made by this posting lead to invoices. Posting a run a second time makes
  // none, and the message below is for the case of no pages.
  const auto runInvoices = ledger::RunInvoices(books, posting.made);
  return DeliverPages(
      run,
      [&](const std::function<void(const Page&)>& take) {
        for (const ledger::RunInvoice& invoice : runInvoices)
          take(pages::FamilyInvoice(provider, invoice, today, from, through));
        return runInvoices.size();
      },
      "no invoice: nothing was posted");
}

}  // namespace xfer
