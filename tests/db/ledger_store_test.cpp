// The accounts' seam, one table of tests run against both stores: the folder's ledger files
// and the database's tables.
#include <gtest/gtest.h>

#include <barrier>
#include <filesystem>
#include <memory>
#include <set>
#include <thread>

#include "ledger/reversal.h"
#include "records/data_files.h"
#include "store/folder_store.h"
#include "store/pg_schema.h"
#include "store/pg_store.h"
#include "tests/db/both_stores.h"
#include "tests/db/test_database.h"
#include "tests/support/temp_dir.h"

namespace {

using ledger::Entry;
using ledger::EntryKind;
using ledger::Money;
using records::LedgerChange;

using Kind = db_test::StoreKind;

// Gives a charge with fixed date, text and maker, so that tests set only what they are about. It
// has no entry number, which the store gives on appending, and no account. Payments and reversals
// are made from it by changing the kind and passing a negative amount.
Entry Charge(std::string child, std::int64_t cents) {
  Entry e;
  e.date = {1996, 3, 1};
  e.kind = EntryKind::Charge;
  e.child = std::move(child);
  e.text = "Tuition Mar 1-8";
  e.amount = Money::Cents(cents);
  e.workstation = "OFFICE";
  e.user = "ANN";
  e.madeAt = {1996, 3, 1, 9, 30, 5};
  return e;
}

// Tests the ledger through change and read alone, so that one test body fits both stores. change
// hands the current ledger to a decision, which returns the entries to append and perhaps a new
// family list, or a failure; read gives back what was stored. Most steps open a store of their
// own, as another workstation would.
class LedgerStoreTest : public db_test::BothStoresTest {
 protected:
  // Appends the entries whatever the ledger holds, and returns them as stored, with their numbers.
  // The empty second part of the LedgerChange leaves the families as they are. A failure is
  // reported here and gives an empty list.
  std::vector<Entry> append(std::vector<Entry> entries) const {
    auto made = open()->ledger().change([&](const ledger::Ledger&) {
      return platform::Outcome<LedgerChange>(LedgerChange{entries, {}});
    });
    EXPECT_TRUE(made) << made.message();
    return made ? *made : std::vector<Entry>{};
  }
};

TEST_P(LedgerStoreTest, EntriesAndFamiliesComeBackAsWrittenAndNewEntriesAreNumbered) {
  auto store = open();
  // An empty change succeeds but must leave no trace: no ledger file in a folder, and a ledger
  // that does not count as started in either store.
  const auto nothing = store->ledger().change(
      [](const ledger::Ledger&) { return platform::Outcome<LedgerChange>(LedgerChange{}); });
  ASSERT_TRUE(nothing) << nothing.message();
  if (GetParam() == Kind::Folder) {
    EXPECT_FALSE(std::filesystem::exists(folder_.path() / records::kLedgerFileName));
  }
  EXPECT_FALSE(store->ledger().read()->started());

  Entry payment = Charge("", -10500);
  payment.kind = EntryKind::Payment;
  payment.account = "SMITH";
  payment.method = ledger::Method::Card;
  payment.reference = "4711";
  payment.receipt = 7;
  // The byte 0x82 is not valid UTF-8 on its own, so this name shows that text outside ASCII comes
  // back unchanged from both stores.
  const auto made = append({Charge("AMY SMITH", 12000), payment, Charge("BEN \x82", 7313)});
  ASSERT_EQ(made.size(), 3u);
  EXPECT_EQ(made[0].number, 1u);
  EXPECT_EQ(made[2].number, 3u);
  ASSERT_TRUE(open()->ledger().change([](const ledger::Ledger&) {
    return platform::Outcome<LedgerChange>(LedgerChange{
        {}, std::vector<ledger::Family>{{"SMITH", {"AMY SMITH", "BEN \x82"}}, {"COUNTY", {}}}});
  }));
  // The family change between the two appends takes no entry number, so the next entry is 4.
  EXPECT_EQ(append({Charge("AMY SMITH", 1)})[0].number, 4u);

  const auto read = open()->ledger().read();
  ASSERT_TRUE(read) << read.message();
  ASSERT_EQ(read->entries.size(), 4u);
  const Entry& back = read->entries[1];
  EXPECT_EQ(back.number, 2u);
  EXPECT_EQ(back.kind, EntryKind::Payment);
  EXPECT_EQ(back.account, "SMITH");
  EXPECT_EQ(back.amount, Money::Cents(-10500));
  EXPECT_EQ(back.method, ledger::Method::Card);
  EXPECT_EQ(back.reference, "4711");
  EXPECT_EQ(back.receipt, 7u);
  EXPECT_EQ(back.date, (ledger::CalendarDate{1996, 3, 1}));
  EXPECT_EQ(back.madeAt.second, 5);
  EXPECT_EQ(back.user, "ANN");
  EXPECT_EQ(read->entries[2].child, "BEN \x82");
  ASSERT_EQ(read->families.size(), 2u);
  EXPECT_EQ(read->families[0].children, (std::vector<std::string>{"AMY SMITH", "BEN \x82"}));
  // A family without children is kept, not dropped for having no child rows or lines.
  EXPECT_TRUE(read->families[1].children.empty());
  // A store that read before sees what another appended since.
  append({Charge("AMY SMITH", 2)});
  // store was opened, and had read an empty ledger, before the others wrote; it must now give the
  // four entries and this fifth one.
  EXPECT_EQ(store->ledger().read()->entries.size(), 5u);
}

TEST_P(LedgerStoreTest, ARefusedDecisionWritesNothing) {
  append({Charge("AMY", 100)});
  // A failure returned by the decision comes back as the result of change, with its message
  // unaltered.
  const auto refused = open()->ledger().change([](const ledger::Ledger&) {
    return platform::Outcome<LedgerChange>(platform::Failure{"no, thanks"});
  });
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.message(), "no, thanks");
  EXPECT_EQ(open()->ledger().read()->entries.size(), 1u);
}

// Two workstations reverse the same entries at the same moment: each entry is reversed
// exactly once, and the other workstation is told it was reversed already.
TEST_P(LedgerStoreTest, TwoWorkstationsReversingOneEntryAtOnceReverseItOnce) {
  constexpr std::uint32_t kEntries = 12;
  append(std::vector<Entry>(kEntries, Charge("AMY", 5000)));
  std::barrier start(2);
  // Each thread writes only to its own element, so these arrays need no lock; they are read after
  // the join.
  int succeeded[2] = {0, 0};
  std::vector<std::string> told[2];
  const auto workstation = [&](int k) {
    auto store = open();
    // Both stores are open before either thread goes on, so the two loops start together and
    // compete for the same numbers in the same order.
    start.arrive_and_wait();
    for (std::uint32_t number = 1; number <= kEntries; ++number) {
      const auto made =
          store->ledger().change([&](const ledger::Ledger& now) -> platform::Outcome<LedgerChange> {
            // The decision must rest on the ledger passed in, not on one read earlier: the other
            // thread may have reversed this entry since, and only now would show it.
            auto reversal = ledger::ReversalOf(now.entries, number, {1996, 3, 2}, "typed wrong");
            if (!reversal) return reversal.failure();
            return LedgerChange{{*reversal}, {}};
          });
      if (made) {
        ++succeeded[k];
      } else {
        told[k].push_back(made.message());
      }
    }
  };
  std::thread other(workstation, 1);
  workstation(0);
  other.join();
  EXPECT_EQ(succeeded[0] + succeeded[1], static_cast<int>(kEntries));
  for (const auto& messages : told)
    for (const std::string& message : messages)
      EXPECT_NE(message.find("was reversed already, by entry"), std::string::npos) << message;
  const auto read = open()->ledger().read();
  ASSERT_TRUE(read) << read.message();
  // The 12 charges and one reversal of each make 24; a double reversal would give more.
  EXPECT_EQ(read->entries.size(), 2 * kEntries);
  EXPECT_TRUE(ledger::RuleProblems(read->entries).empty());
}

// Two workstations take payments for one family at once: every payment is stored, each
// with a receipt number of its own.
TEST_P(LedgerStoreTest, PaymentsTakenAtOnceAreAllStoredWithReceiptsOfTheirOwn) {
  constexpr int kEach = 10;
  std::barrier start(2);
  const auto workstation = [&] {
    auto store = open();
    start.arrive_and_wait();
    for (int k = 0; k < kEach; ++k) {
      const auto made = store->ledger().change([](const ledger::Ledger& now) {
        Entry payment = Charge("", -2500);
        payment.kind = EntryKind::Payment;
        payment.account = "SMITH";
        payment.method = ledger::Method::Cash;
        // The receipt is chosen inside the decision, from the ledger as it stands at that moment.
        // Chosen before the call to change, it could be the same in both threads.
        payment.receipt = ledger::NextReceipt(now.entries);
        return platform::Outcome<LedgerChange>(LedgerChange{{payment}, {}});
      });
      EXPECT_TRUE(made) << made.message();
    }
  };
  std::thread other(workstation);
  workstation();
  other.join();
  const auto read = open()->ledger().read();
  ASSERT_TRUE(read) << read.message();
  ASSERT_EQ(read->entries.size(), 2u * kEach);
  std::set<std::uint32_t> receipts;
  for (const Entry& e : read->entries) receipts.insert(e.receipt);
  // The set drops duplicates, so 20 members mean that no two payments share a receipt. Numbering
  // starts at 1, so a highest receipt of 20 means that none was skipped either.
  EXPECT_EQ(receipts.size(), 2u * kEach);
  EXPECT_EQ(*receipts.rbegin(), 2u * kEach);
  EXPECT_TRUE(ledger::RuleProblems(read->entries).empty());
}

// A whole copy of the store (copy-in, copy-out, a backup of a database, a restore) takes the
// accounts along, and putting one back puts back its accounts.
TEST_P(LedgerStoreTest, AWholeCopyOfTheStoreTakesTheAccountsAlong) {
  append({Charge("AMY", 100), Charge("BEN", 200)});
  ASSERT_TRUE(open()->ledger().change([](const ledger::Ledger&) {
    return platform::Outcome<LedgerChange>(
        LedgerChange{{}, std::vector<ledger::Family>{{"SMITH", {"AMY", "BEN"}}}});
  }));
  const auto copy = open()->contents();
  ASSERT_TRUE(copy) << copy.message();
  EXPECT_EQ(copy->entries.size(), 2u);
  EXPECT_EQ(copy->families.size(), 1u);
  // The store is moved away from the copy, with a third entry and an emptied family list, so that
  // putting the copy back has something to undo. An empty vector replaces the list, where a bare
  // {} would leave it alone.
  append({Charge("AMY", 300)});
  ASSERT_TRUE(open()->ledger().change([](const ledger::Ledger&) {
    return platform::Outcome<LedgerChange>(LedgerChange{{}, std::vector<ledger::Family>{}});
  }));
  ASSERT_TRUE(open()->replaceContents(*copy));
  EXPECT_EQ(*open()->contents(), *copy);
  const auto read = open()->ledger().read();
  ASSERT_TRUE(read) << read.message();
  EXPECT_EQ(read->entries.size(), 2u);
  EXPECT_EQ(read->families.at(0).children, (std::vector<std::string>{"AMY", "BEN"}));
}

// What an accountant's SQL reads, and what the tables refuse: a change to an entry, and a
// second reversal of one.
TEST_P(LedgerStoreTest, TheDatabaseShowsMoneyAndKeepsEntriesAppendOnly) {
  if (GetParam() == Kind::Folder) GTEST_SKIP() << "the database's own tables";
  append({Charge("AMY SMITH", 7313)});
  ASSERT_TRUE(open()->ledger().change([](const ledger::Ledger&) {
    return platform::Outcome<LedgerChange>(
        LedgerChange{{}, std::vector<ledger::Family>{{"SMITH", {"AMY SMITH"}}}});
  }));
  // The reversal is built by hand, as the tables' own rules are tested here and not those of
  // ReversalOf.
  Entry reversal = Charge("AMY SMITH", -7313);
  reversal.kind = EntryKind::Reversal;
  reversal.reverses = 1;
  append({reversal});
  // The charge names no account, so the view finds SMITH through the child's family. It also turns
  // 7313 cents into 73.13 and names entry 2 as the reversal.
  EXPECT_EQ(database_->query("SELECT account || ' ' || amount || ' ' || reversed_by FROM "
                             "ledger_entry_money WHERE entry = 1"),
            "SMITH 73.13 2");
  EXPECT_EQ(database_->query("SELECT sum(amount_cents) FROM ledger_entry"), "0");
  // Nothing of an entry changes but its child's name (in its column and its record's field).
  for (const char* change : {"amount_cents = 0", "text = 'X'", "child_name = 'X', text = 'X'",
                             "record = overlay(record PLACING '\\x01'::bytea FROM 100)",
                             "record = overlay(record PLACING '\\x01'::bytea FROM 41)",
                             "record = overlay(record PLACING '\\x01'::bytea FROM 68)"}) {
    SCOPED_TRACE(change);
    // Without a WHERE the UPDATE covers both entries, and one refused row fails the whole
    // statement.
    EXPECT_THROW(database_->query(std::string("UPDATE ledger_entry SET ") + change),
                 std::exception);
  }
  // The one change let through: the child's name in its column and in the record, where the field
  // starts at byte 42. Position 41, just before it, was refused above.
  EXPECT_NO_THROW(database_->query(
      "UPDATE ledger_entry SET child_name = 'AMELIA', "
      "record = overlay(record PLACING '\\x06414d454c4941'::bytea FROM 42) WHERE entry = 1"));
  EXPECT_EQ(database_->query("SELECT child_name FROM ledger_entry WHERE entry = 1"), "AMELIA");
  // Copies the reversal under the free number 3, so what is refused is the second reversal of
  // entry 1, not a repeated entry number.
  EXPECT_THROW(database_->query("INSERT INTO ledger_entry SELECT 3, entry_date, kind, account, "
                                "child_name, text, amount_cents, method, reference, receipt, "
                                "reverses, workstation, user_name, made_at, record FROM "
                                "ledger_entry WHERE entry = 2"),
               std::exception);
  EXPECT_EQ(database_->query("SELECT count(*) FROM ledger_entry"), "2");
}

// A workstation that keeps its store open decides, through its kept ledger's index, on what
// another one appended meanwhile (a receipt, a reversal), and on what a restore put back.
TEST_P(LedgerStoreTest, AKeptLedgerSeesWhatAnotherWorkstationAppendedOrARestorePutBack) {
  append({Charge("AMY", 100), Charge("AMY", 200)});
  const auto copy = open()->contents();
  ASSERT_TRUE(copy) << copy.message();
  auto here = open();
  // This read gives here a ledger of two entries to keep; without it the later calls would have
  // nothing outdated to bring up to date.
  ASSERT_TRUE(here->ledger().read());
  Entry payment = Charge("", -50);
  payment.kind = EntryKind::Payment;
  payment.account = "AMY";
  payment.receipt = 1;
  Entry reversal = Charge("AMY", -100);
  reversal.kind = EntryKind::Reversal;
  reversal.reverses = 1;
  append({payment, reversal});
  const auto refused =
      here->ledger().change([](const ledger::Ledger& now) -> platform::Outcome<LedgerChange> {
        EXPECT_EQ(ledger::NextReceipt(now), 2u);
        // The two charges and the reversal count by their child's name and the payment by its
        // account, as AMY belongs to no family.
        EXPECT_EQ(ledger::EntriesOfAccount(now, "AMY").size(), 4u);
        auto again = ledger::ReversalOf(now, 1, {1996, 3, 2}, "twice");
        if (!again) return again.failure();
        return LedgerChange{{*again}, {}};
      });
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.message(), "entry 1 was reversed already, by entry 4");
  // Put back, and entries of the same numbers as those read entered again elsewhere.
  ASSERT_TRUE(open()->replaceContents(*copy));
  // The new charges take numbers 3 and 4 again, which here knows as a payment and a reversal. A
  // kept ledger judged by its count or last number alone would look current.
  append({Charge("AMY", 300), Charge("AMY", 400)});
  const auto made =
      here->ledger().change([](const ledger::Ledger& now) -> platform::Outcome<LedgerChange> {
        EXPECT_EQ(ledger::NextReceipt(now), 1u);
        // Entry 1 can be reversed again, since the restore took its reversal away; an index still
        // holding the old entry 4 would refuse.
        auto reversal = ledger::ReversalOf(now, 1, {1996, 3, 2}, "put back");
        if (!reversal) return reversal.failure();
        return LedgerChange{{*reversal}, {}};
      });
  ASSERT_TRUE(made) << made.message();
  EXPECT_EQ(made->at(0).number, 5u);
  const auto read = here->ledger().read();
  ASSERT_TRUE(read) << read.message();
  EXPECT_EQ(read->entries.size(), 5u);
  // Entry 4 must be the new charge of 4.00, not the reversal of -1.00 that had this number before
  // the restore.
  EXPECT_EQ(read->entries.at(3).amount, Money::Cents(400));
  EXPECT_TRUE(ledger::RuleProblems(read->entries).empty());
}

// Runs each TEST_P of the class once for each store; GetParam() tells a test which one it has.
INSTANTIATE_TEST_SUITE_P(BothStores, LedgerStoreTest,
                         ::testing::Values(Kind::Folder, Kind::Database), db_test::StoreKindName);

}  // namespace
