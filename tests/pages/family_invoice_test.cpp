// The invoices of a posted run: one per account, the payments since the account's last
// invoice, the balance brought forward and the balance due.
#include "pages/family_invoice.h"

#include <gtest/gtest.h>

#include "ledger/bill_run.h"
#include "ledger/run_invoice.h"
#include "tests/support/golden.h"
#include "tests/support/march_run.h"
#include "tests/support/sample_records.h"

namespace {

using ledger::Entry;
using ledger::Money;
using march::Mar;

// Appends entries as a store would, numbered; returns them as stored.
std::vector<Entry> Append(ledger::Ledger& books, std::vector<Entry> entries) {
  // The number is asked for anew after each entry is stored, so a batch gets successive numbers.
  // The loop works by reference on the parameter's own copy, which is why the returned entries
  // carry their numbers too.
  for (Entry& e : entries) {
    e.number = ledger::NextEntryNumber(books.entries);
    books.entries.push_back(e);
  }
  return entries;
}

// Posts the run for these days of March and returns just the entries it added, which is what
// RunInvoices takes to tell the run from the rest of the books.
std::vector<Entry> PostRun(ledger::Ledger& books, int from, int through) {
  const ledger::BillRun run = ledger::WorkOutRun(march::Inputs(from, through), books.entries);
  return Append(books, *ledger::RunEntries(run, books, Mar(through)));
}

// Takes the cents paid as a positive figure and stores them negative, as a credit: 17850 becomes
// -178.50.
Entry Payment(const char* account, int day, std::int64_t cents, std::uint32_t receipt) {
  Entry p;
  p.date = Mar(day);
  p.kind = ledger::EntryKind::Payment;
  p.account = account;
  p.text = "Payment";
  p.amount = Money::Cents(-cents);
  p.method = ledger::Method::Cash;
  p.receipt = receipt;
  return p;
}

// Books with a deposit, a first run, two payments and a second run, in that order. The invoices
// are those of the second run, so the first run makes up the balance brought forward and the
// payments fall between the two.
struct March {
  ledger::Ledger books;
  std::vector<ledger::RunInvoice> invoices;
  March() {
    books.families = {{"SMITH", {"SMITH Amy", "SMITH Ben"}}, {"JONES", {"JONES Cara"}}};
    // Only the kind is changed, so the amount stays a credit of -15000, the figure expected later
    // as the deposit held.
    Entry deposit = Payment("JONES", 1, 15000, 3);
    deposit.kind = ledger::EntryKind::Deposit;
    Append(books, {deposit});
    PostRun(books, 11, 15);
    Append(books, {Payment("SMITH", 20, 17850, 1), Payment("SMITH", 22, 2000, 2)});
    const std::vector<Entry> posted = PostRun(books, 25, 29);
    invoices = ledger::RunInvoices(books, posted);
  }
};

TEST(FamilyInvoice, OneForEachAccountTheRunPostedTo) {
  const March m;
  struct Row {
    const char* account;
    std::size_t charges, payments;
    std::int64_t forward, due, deposit;
  };
  // The rows stand in the order of the invoices, as they are compared by position. JONES goes from
  // 40.00 to 85.00 by its new charges alone; the 150.00 deposit does not lower the balance due.
  // COUNTY belongs to no family and still gets an invoice.
  const Row rows[] = {
      {"SMITH", 3, 2, 17850, 16582, 0},  // 178.50 - 198.50 + 185.82
      {"JONES", 2, 0, 4000, 8500, -15000},
      {"COUNTY", 1, 0, 11000, 22000, 0},
  };
  ASSERT_EQ(m.invoices.size(), std::size(rows));
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const ledger::RunInvoice& inv = m.invoices[i];
    EXPECT_EQ(inv.account, rows[i].account);
    EXPECT_EQ(inv.charges.size(), rows[i].charges) << inv.account;
    EXPECT_EQ(inv.payments.size(), rows[i].payments) << inv.account;
    EXPECT_EQ(inv.broughtForward, Money::Cents(rows[i].forward)) << inv.account;
    EXPECT_EQ(inv.balanceDue, Money::Cents(rows[i].due)) << inv.account;
    EXPECT_EQ(inv.depositHeld, Money::Cents(rows[i].deposit)) << inv.account;
  }
}

// SMITH pays the 165.82 due on the second run's invoice, then a third run is posted. Its invoice
// brings forward that 165.82 as it stood before the payment and lists receipt 4, but not receipts
// 1 and 2. The payment has the same day as the run before it, so the day alone cannot tell which
// invoice it belongs to.
TEST(FamilyInvoice, PaymentsOfAnEarlierInvoiceAreNotListedAgain) {
  March m;
  Append(m.books, {Payment("SMITH", 29, 16582, 4)});
  const std::vector<Entry> posted = Append(
      m.books, *ledger::RunEntries(ledger::WorkOutRun(march::Inputs(18, 22), m.books.entries),
                                   m.books, Mar(29)));
  const auto invoices = ledger::RunInvoices(m.books, posted);
  ASSERT_EQ(invoices[0].account, "SMITH");
  ASSERT_EQ(invoices[0].payments.size(), 1u);
  EXPECT_EQ(invoices[0].payments[0].receipt, 4u);
  EXPECT_EQ(invoices[0].broughtForward, Money::Cents(16582));
}

TEST(FamilyInvoice, ThePrintedInvoices) {
  const March m;
  // SMITH's with its payments; JONES's with its deposit held apart.
  const std::pair<std::size_t, const char*> goldens[] = {{0, "pages/family_invoice.txt"},
                                                         {1, "pages/family_invoice_deposit.txt"}};
  for (const auto& [at, golden] : goldens) {
    std::string text;
    // `lines` is reached directly as a member of the result, so the loop keeps a returned
    // temporary page alive until it ends.
    for (const pages::Line& line : pages::FamilyInvoice(testing_support::SampleProvider(),
                                                        m.invoices[at], Mar(29), Mar(25), Mar(29))
                                       .lines)
      text += line.text() + "\n";
    testing_support::ExpectGolden(golden, text);
  }
}

}  // namespace
