// The invoice once the accounts are started: its Past Due is the child's part, F10 posts
// the charge and the payment with the payment slot, whole or not at all, and a full record
// makes room by moving its oldest entry to the payment history.
#include "billing/invoice_accounts.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "ledger/account.h"
#include "records/data_files.h"
#include "records/ledger_file.h"
#include "records/ledger_record.h"
#include "records/payment_history.h"
#include "services/store_keeper.h"
#include "store/folder_store.h"
#include "tests/billing/accounts_fixture.h"

namespace billing_test {
namespace {

using billing::FieldCents;
using billing::MoveOldestOut;
using ledger::Entry;
using ledger::EntryKind;
using ledger::Money;

// Leading blanks are skipped, a missing whole part or missing decimals count as zero, and text
// that is no number gives 0 cents. The sign covers the whole amount: "-5.25" is -525.
TEST(FieldCents, ReadsTheFieldsTextExactly) {
  const struct {
    const char* text;
    std::int64_t cents;
  } cases[] = {{"  85.00", 8500}, {"0.10", 10}, {"-5.25", -525}, {"12345.00", 1234500},
               {"7", 700},        {".5", 50},   {"", 0},         {"-", 0},
               {"abc", 0}};
  for (const auto& c : cases) EXPECT_EQ(FieldCents(c.text).cents(), c.cents) << c.text;
}

TEST(MoveOldestOut, TheOthersMoveUpAndTheLastSlotIsBlank) {
  records::ChildRecord child = Child("AMY SMITH", 85.0L, "WEEKLY");
  // Each payment's amount is its slot number, so the checks below can tell which entry ended up in
  // which slot.
  for (int k = 1; k <= 53; ++k) AddPayment(child, k == 1 ? "Jan 5, 1996" : "Feb 2, 1996", k);
  const records::HistoryRecord moved = MoveOldestOut(child);
  EXPECT_EQ(records::ReadReal48(moved.entry(), records::payment::amountPaid), 1.0L);
  EXPECT_EQ(child.paymentCount(), 52);
  EXPECT_EQ(records::ReadReal48(child.slot(1), records::payment::amountPaid), 2.0L);
  EXPECT_EQ(records::ReadReal48(child.slot(52), records::payment::amountPaid), 53.0L);
  // A blank slot is filled with spaces, not with zero bytes.
  for (const std::uint8_t byte : child.slot(53)) ASSERT_EQ(byte, 0x20);
}

// Runs the invoice for children whose accounts are mostly started first with startAccounts; the
// tests then compare the child file, the entries and the printed page, which have to agree.
class InvoiceAccountsTest : public AccountsTest {
 protected:
  // One week billed at the rate, `paid` typed into Amount Paid, ended with F10; `after`,
  // the keys of the boxes that follow.
  void invoiceWith(std::string_view paid, std::vector<int> after = {}) {
    // The keys are queued first and read when invoice() runs at the end. No Tab stands between the
    // dates because a full date passes the next digit on to Through; the four Tabs then lead over
    // due, past due and total to Amount Paid. This path fits a weekly child: an hourly one would
    // get the weekly-hours window first.
    press(key::Tab);
    type("09231996");
    type("09271996");
    press(key::Tab, 4);
    type(paid);
    press(key::F10);
    for (int k : after) press(k);
    invoice();
  }
};

TEST_F(InvoiceAccountsTest, F10PostsTheChargeAndThePaymentWithTheSlot) {
  haveChildren({Child("AMY SMITH", 85.0L, "WEEKLY", 10.0L)});
  startAccounts({{"AMY SMITH", 1000}});
  invoiceWith("50");

  const std::vector<Entry> all = entries();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[1].kind, EntryKind::Charge);
  EXPECT_EQ(all[1].amount, Money::Cents(8500));
  EXPECT_EQ(all[1].text, "Tuition 09/23/1996-09/27/1996");
  // A weekly child's charge bills the whole week of the Through date.
  EXPECT_EQ(all[1].billed, (ledger::Billed{ledger::ChargeKind::Tuition,
                                           "AMY SMITH",
                                           {1996, 9, 23},
                                           {1996, 9, 29},
                                           Money::Cents(8500)}));
  // Only the charge carries what it bills; the payment has none.
  EXPECT_FALSE(all[2].billed);
  EXPECT_EQ(all[2].kind, EntryKind::Payment);
  EXPECT_EQ(all[2].amount, Money::Cents(-5000));
  EXPECT_EQ(all[2].receipt, 1u);
  EXPECT_EQ(all[2].child, "AMY SMITH");
  // The payment is not dated by either end of the period typed in.
  EXPECT_EQ(all[2].date, (platform::CalendarDate{1996, 9, 30}));
  const records::ChildRecord& c = state.currentChild;
  EXPECT_EQ(c.paymentCount(), 1);
  EXPECT_EQ(c.balanceOwed(), 45.0L);
  // The record in memory and the one on disk must be the same byte for byte, payment slot
  // included.
  EXPECT_EQ(childFile(), Bytes(c));
  ASSERT_EQ(printer->jobs().size(), 1u);
  EXPECT_NE(printer->jobs()[0].find("Total Due       : $ 95.00\r\nAmount Paid     : $ 50.00\r\n"),
            std::string::npos);
}

TEST_F(InvoiceAccountsTest, PastDueIsTheChildsPartAndTheFamilysOtherChildrenKeepTheirs) {
  // Ben owes 30.00 from before; the family's payment pays his charge first, oldest first.
  haveChildren(
      {Child("AMY SMITH", 85.0L, "WEEKLY", 99.0L), Child("BEN SMITH", 0, "WEEKLY", 30.0L)});
  // Only Ben starts with a debt, and the family entry puts both children on one account, so money
  // paid on Amy's invoice can settle his charge.
  startAccounts({{"BEN SMITH", 3000}}, {{"SMITH", {"AMY SMITH", "BEN SMITH"}}});
  press(key::Enter);  // Amy, from the list
  // This run stops when the scripted keys run out, with the form still open, so Past Due can be
  // read from the screen before anything is posted.
  EXPECT_TRUE(runOut([&] { invoice(); }));
  EXPECT_EQ(shownAt(27, 11, 7), "   0.00") << "Amy's part, not her stale Balance Owed";

  press(key::Enter);
  invoiceWith("100");
  // Of the 100.00 paid, 30.00 goes to Ben's older charge and 70.00 to Amy's new one of 85.00,
  // which leaves her 15.00.
  EXPECT_EQ(state.roster.at(1).balanceOwed(), 15.0L);  // 85 less the 70 left of the 100
  EXPECT_EQ(state.roster.at(2).balanceOwed(), 0.0L);   // paid
  const std::string file = childFile();
  // Ben's record changes although the invoice is Amy's, so both records have to be rewritten in
  // the child file.
  EXPECT_EQ(file, Bytes(state.roster.at(1)) + Bytes(state.roster.at(2)));
}

TEST_F(InvoiceAccountsTest, AFullRecordMovesItsOldestEntryToThePaymentHistory) {
  records::ChildRecord child = Child("AMY SMITH", 85.0L, "WEEKLY");
  // Only the first entry has the January date, which sets the one to be moved apart from the rest.
  for (int k = 1; k <= 53; ++k) AddPayment(child, k == 1 ? "Jan 5, 1996" : "Feb 2, 1996", 1.0L);
  haveChildren({child});
  startAccounts({{"AMY SMITH", 0}});
  invoiceWith("50");

  // One entry moves out and the new payment takes the freed last slot, so the count is 53 again.
  EXPECT_EQ(state.currentChild.paymentCount(), 53);
  EXPECT_EQ(records::ReadString(state.currentChild.slot(53), records::payment::periodFrom),
            "09231996");
  const std::string history = dir.readFile(records::kHistoryFileName);
  ASSERT_EQ(history.size(), records::kHistoryRecordSize);
  // The local child was not touched by the invoice, so its slot 1 still holds the entry that the
  // history must have received.
  const records::HistoryRecord oldest = records::HistoryRecord::Of(child, 1);
  EXPECT_EQ(history, std::string(oldest.bytes().begin(), oldest.bytes().end()));
  EXPECT_EQ(entries().size(), 3u);
}

TEST_F(InvoiceAccountsTest, ANotStoredChangeKeepsNeitherTheSlotNorTheEntries) {
  const records::ChildRecord child = Child("AMY SMITH", 85.0L, "WEEKLY", 10.0L);
  haveChildren({child});
  startAccounts({{"AMY SMITH", 1000}});
  const std::string ledgerBefore = ledgerFile();
  // With the entries file read-only the change cannot be stored as a whole, so the child file must
  // stay as it was too.
  std::filesystem::permissions(dir.path() / records::kLedgerFileName,
                               std::filesystem::perms::owner_read);
  invoiceWith("50", {key::Enter});

  EXPECT_EQ(childFile(), Bytes(child));
  EXPECT_EQ(ledgerFile(), ledgerBefore);
  // The payment is taken back in memory as well; otherwise a later save could write a slot that
  // has no entries behind it.
  EXPECT_EQ(Bytes(state.roster.at(1)), Bytes(child));
  EXPECT_TRUE(printer->jobs().empty());
  EXPECT_EQ(state.printer.takeDeliveryNote(),
            "The payment was not recorded and the invoice not printed");
}

// The child file and the entries file are replaced one after the other, so a failure between them
// could leave a payment slot without its entries. The journal lets the change be completed, and
// its absence at the end shows that nothing is left to finish.
TEST_F(InvoiceAccountsTest, ARenameThatFailsBetweenTheFilesIsFinishedWhole) {
  // Every rename after the first fails: the child file is in place, the entries file is not,
  // until the journal is finished.
  auto calls = std::make_shared<int>(0);
  // The real steps are kept so that the first rename still moves the file; later calls only return
  // EIO and move nothing. The counter is shared because copies of the callback must count
  // together.
  const platform::ChangeSteps real = platform::SystemSteps();
  state.keeper = std::make_unique<services::StoreKeeper>(
      std::make_unique<store::FolderStore>(
          dir.path(), store::FolderStore::Keeping::ChildRecords,
          platform::ChangeSteps{
              [calls, real](const std::filesystem::path& from, const std::filesystem::path& to) {
                return ++*calls == 1 ? real.rename(from, to) : EIO;
              }}),
      ui);
  haveChildren({Child("AMY SMITH", 85.0L, "WEEKLY", 10.0L)});
  startAccounts({{"AMY SMITH", 1000}});
  invoiceWith("50");

  EXPECT_EQ(state.currentChild.paymentCount(), 1);
  EXPECT_EQ(childFile(), Bytes(state.currentChild));
  EXPECT_EQ(entries().size(), 3u);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / records::kJournalFileName));
}

TEST_F(InvoiceAccountsTest, ARecordCutShortAtTheEndIsLeftOffWhenTheInvoiceIsPosted) {
  haveChildren({Child("AMY SMITH", 85.0L, "WEEKLY", 10.0L)});
  startAccounts({{"AMY SMITH", 1000}});
  dir.writeFile(records::kLedgerFileName, ledgerFile() + std::string(50, 'x'));  // a killed write
  invoiceWith("50");
  // The three entries and the record beside the charge of what it bills.
  EXPECT_EQ(ledgerFile().size(), 4 * records::kEntryRecordSize);
  ASSERT_EQ(entries().size(), 3u);
  EXPECT_EQ(entries()[2].receipt, 1u);
}

TEST_F(InvoiceAccountsTest, AccountsThatCannotBeReadRefuseTheInvoice) {
  const records::ChildRecord child = Child("AMY SMITH", 85.0L, "WEEKLY", 10.0L);
  haveChildren({child});
  // This is a record of full length with unreadable contents, unlike a tail cut short, which is
  // left off and does not stop the invoice.
  dir.writeFile(records::kLedgerFileName, std::string(records::kEntryRecordSize, '\xff'));
  EXPECT_TRUE(runOut([&] { invoice(); }));
  EXPECT_TRUE(shows("the accounts cannot be read")) << backend.shown().textDump();
  press(key::Enter);
  // The second run reads the Enter that closes the message, and the invoice ends there without a
  // payment stored or a print job begun.
  invoice();
  EXPECT_EQ(childFile(), Bytes(child));
  EXPECT_EQ(printer->jobsBegun(), 0);
}

// Without startAccounts there are no accounts to post to, so the oldest entry is not moved out:
// the full record is refused, and the attempt must not create the entries file.
TEST_F(InvoiceAccountsTest, BeforeTheAccountsAreStartedAFullRecordIsStillRefused) {
  records::ChildRecord child = Child("AMY SMITH", 85.0L, "WEEKLY");
  for (int k = 1; k <= 53; ++k) AddPayment(child, "Jan 5, 1996", 1.0L);
  haveChildren({child});
  EXPECT_TRUE(runOut([&] { invoice(); }));
  EXPECT_NE(backend.shown().textDump().find("All 53 payment entries"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / records::kLedgerFileName));
}

}  // namespace
}  // namespace billing_test
