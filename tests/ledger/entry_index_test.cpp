#include "ledger/entry_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ledger/account.h"
#include "ledger/reversal.h"

namespace {

using ledger::Entry;
using ledger::EntryKind;

Entry Make(std::uint32_t number, EntryKind kind, std::string child, std::string account,
           std::int64_t cents, std::uint32_t receipt = 0, std::uint32_t reverses = 0) {
  Entry e;
  e.number = number;
  e.date = {1996, 3, 1};
  e.kind = kind;
  e.child = std::move(child);
  e.account = std::move(account);
  e.amount = ledger::Money::Cents(cents);
  e.receipt = receipt;
  e.reverses = reverses;
  return e;
}

std::vector<std::uint32_t> Numbers(const std::vector<Entry>& entries) {
  std::vector<std::uint32_t> numbers;
  for (const Entry& e : entries) numbers.push_back(e.number);
  return numbers;
}

// Families SMITH (AMY, BEN) and JONES (CARL); DAN is a child alone; LEE an account of no
// family. Entries address children, family names in another case and plain accounts.
ledger::Ledger Sample() {
  ledger::Ledger l;
  l.families = {{"SMITH", {"AMY", "BEN"}}, {"Jones", {"CARL"}}};
  l.entries = {
      Make(1, EntryKind::Charge, "AMY", "", 1000),
      Make(2, EntryKind::Charge, "CARL", "", 500),
      Make(3, EntryKind::Payment, "", "smith", -700, 1),
      Make(4, EntryKind::Charge, "DAN", "", 300),
      Make(5, EntryKind::Payment, "", "JONES", -500, 2),
      Make(6, EntryKind::Charge, "BEN", "", 200),
      Make(7, EntryKind::Reversal, "", "smith", 700, 0, 3),
      Make(8, EntryKind::Payment, "", "LEE", -100, 5),
      Make(9, EntryKind::Charge, "SMITH", "", 50),  // a child named as the family
  };
  return l;
}

// The index answers as going through every entry does, whatever the account, and after
// the families change beneath it (a child moved to another family).
TEST(EntryIndex, FindsWhatGoingThroughEveryEntryFinds) {
  for (const bool moved : {false, true}) {
    ledger::Ledger indexed = Sample();
    indexed.index.add(indexed.entries);
    if (moved) indexed.families = {{"SMITH", {"AMY"}}, {"Jones", {"CARL", "BEN"}}};
    ledger::Ledger scanned = indexed;
    scanned.index.clear();
    ASSERT_TRUE(indexed.index.covers(indexed.entries));
    ASSERT_FALSE(scanned.index.covers(scanned.entries));
    for (const char* account : {"SMITH", "Jones", "JONES", "DAN", "LEE", "AMY", "NOBODY"})
      EXPECT_EQ(Numbers(ledger::EntriesOfAccount(indexed, account)),
                Numbers(ledger::EntriesOfAccount(scanned, account)))
          << account << (moved ? " moved" : "");
    // Once a change is made: other families and entries appended, without a copy.
    const std::vector<ledger::Family> regrouped = {{"Smith", {"CARL"}}, {"JONES", {"AMY"}}};
    const std::vector<Entry> appended = {Make(10, EntryKind::Charge, "CARL", "", 10),
                                         Make(11, EntryKind::Payment, "", "jones", -10, 6)};
    ledger::Ledger whole = scanned;
    whole.families = regrouped;
    whole.entries.insert(whole.entries.end(), appended.begin(), appended.end());
    for (const char* account : {"Smith", "JONES", "BEN", "DAN", "SMITH"})
      EXPECT_EQ(Numbers(ledger::EntriesOfAccount(indexed, regrouped, appended, account)),
                Numbers(ledger::EntriesOfAccount(whole, account)))
          << account << (moved ? " moved" : "");
    EXPECT_EQ(ledger::NextReceipt(indexed), 6u);
    EXPECT_EQ(ledger::NextEntryNumber(indexed), 10u);
    for (std::uint32_t number = 0; number <= 10; ++number) {
      const auto a = ledger::ReversalOf(indexed, number, {1996, 4, 1}, "wrong");
      const auto b = ledger::ReversalOf(scanned.entries, number, {1996, 4, 1}, "wrong");
      ASSERT_EQ(bool(a), bool(b)) << number;
      if (a)
        EXPECT_EQ(a->amount, b->amount);
      else
        EXPECT_EQ(a.message(), b.message());
    }
  }
}

// Entries added to a ledger behind its index's back are not missed: the index no longer
// covers them and they are gone through; taking them in brings the index up to them.
TEST(EntryIndex, EntriesAppendedSinceAreNeverMissed) {
  ledger::Ledger l = Sample();
  l.index.add(l.entries);
  l.entries.push_back(Make(10, EntryKind::Payment, "", "SMITH", -50, 9));
  l.entries.push_back(Make(11, EntryKind::Reversal, "AMY", "", -1000, 0, 1));
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_EQ(l.index.covers(l.entries), pass == 1);
    EXPECT_EQ(ledger::NextReceipt(l), 10u);
    EXPECT_EQ(ledger::NextEntryNumber(l), 12u);
    EXPECT_EQ(Numbers(ledger::EntriesOfAccount(l, "SMITH")),
              (std::vector<std::uint32_t>{1, 3, 6, 7, 9, 10, 11}));
    EXPECT_EQ(ledger::ReversalOf(l, 1, {1996, 4, 1}, "x").message(),
              "entry 1 was reversed already, by entry 11");
    l.index.add(l.entries);
  }
  // Other entries in the place of those indexed (a file restored) are indexed anew.
  l.entries = {Make(1, EntryKind::Payment, "", "LEE", -100, 1)};
  l.index.add(l.entries);
  EXPECT_TRUE(l.index.covers(l.entries));
  EXPECT_EQ(ledger::NextReceipt(l), 2u);
  EXPECT_EQ(Numbers(ledger::EntriesOfAccount(l, "SMITH")), Numbers({}));
}

}  // namespace
