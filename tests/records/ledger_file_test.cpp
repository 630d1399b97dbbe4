/*
 * Runs the ledger file against real files in a temporary folder: entries are appended, cut short,
 * damaged and read back, and the billing setup is saved beside them. Charge builds an entry,
 * Append sends entries through LedgerFile::change, and appendBytes writes raw bytes past the class
 * to imitate a killed program or damage. Several LedgerFile objects on one folder play separate
 * workstations, so what one of them knows of another's work can come only from the files. File
 * sizes, counted in whole records, show whether a change added, replaced or refused something.
 */
#include "records/ledger_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ledger/reversal.h"
#include "records/data_files.h"
#include "records/ledger_record.h"
#include "tests/support/temp_dir.h"

namespace {

using records::LedgerChange;

// The number is left unset because the file gives it when the entry is appended, counting from 1.
// Negative cents serve for the payment and the reversal below, whose kind the test sets
// afterwards.
ledger::Entry Charge(std::int64_t cents) {
  ledger::Entry e;
  e.date = {1996, 3, 1};
  e.child = "AMY";
  e.amount = ledger::Money::Cents(cents);
  e.madeAt = {1996, 3, 1, 9, 0, 0};
  return e;
}

platform::Outcome<std::vector<ledger::Entry>> Append(records::LedgerFile& file,
                                                     std::vector<ledger::Entry> entries) {
  // The callback ignores the ledger it is handed and leaves the second list empty, so the change
  // carries entries alone; a change that mixes kinds is refused.
  return file.change([&](const ledger::Ledger&) {
    return platform::Outcome<LedgerChange>(LedgerChange{entries, {}});
  });
}

class LedgerFileTest : public ::testing::Test {
 protected:
  std::filesystem::path entries() const { return dir_.path() / records::kLedgerFileName; }
  void appendBytes(std::string_view bytes) const {
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the next LedgerFile reads it.
    std::ofstream(entries(), std::ios::binary | std::ios::app) << bytes;
  }
  testing_support::TempDir dir_;
};

// A record cut short by a killed program is never counted, and the next change writes its
// records in its place.
TEST_F(LedgerFileTest, ARecordCutShortIsLeftOutAndReplacedByTheNextChange) {
  records::LedgerFile file(dir_.path());
  ASSERT_TRUE(Append(file, {Charge(100)}));
  appendBytes(std::string(50, 'x'));
  records::LedgerFile other(dir_.path());
  EXPECT_EQ(other.read()->entries.size(), 1u);
  const auto made = Append(other, {Charge(200)});
  ASSERT_TRUE(made) << made.message();
  EXPECT_EQ((*made)[0].number, 2u);
  // The new record lies over the 50 stray bytes. Had they been kept, the file would be 50 bytes
  // longer and the second record would start in the wrong place.
  EXPECT_EQ(std::filesystem::file_size(entries()), 2 * records::kEntryRecordSize);
  // This object last touched the file before the other one's append, so it has to notice the new
  // record by itself.
  EXPECT_EQ(file.read()->entries.back().amount, ledger::Money::Cents(200));
  // The mask drops special bits such as set-user-ID; what remains must be exactly read and write
  // for the owner, with nothing for group or others.
  EXPECT_EQ(std::filesystem::status(entries()).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// A damaged record is told, naming the file and the record, and no change is made on it.
TEST_F(LedgerFileTest, ADamagedRecordIsToldAndRefusesEveryChange) {
  records::LedgerFile file(dir_.path());
  ASSERT_TRUE(Append(file, {Charge(100)}));
  // A full record of zeros has the right length, so it cannot pass for an append cut short and is
  // reported as damage.
  appendBytes(std::string(records::kEntryRecordSize, '\0'));
  records::LedgerFile other(dir_.path());
  const auto read = other.read();
  ASSERT_FALSE(read);
  EXPECT_EQ(read.message(), "BRELOLED.400 record 2 is damaged: it holds no entry");
  EXPECT_FALSE(Append(other, {Charge(1)}));
  // The refused change neither added a record nor cut the damaged one away.
  EXPECT_EQ(std::filesystem::file_size(entries()), 2 * records::kEntryRecordSize);

  // The zero record is still in the entries file, so the message expected here also shows that the
  // family file's damage is the one told when both are damaged.
  std::ofstream(dir_.path() / records::kFamilyFileName, std::ios::binary) << "short";
  EXPECT_EQ(records::LedgerFile(dir_.path()).read().message(),
            "BRELOFAM.400 is damaged: it ends in a partial record");
}

// A workstation that keeps its ledger open sees through its index what another one appended
// meanwhile: the next receipt number, the account's entries and a reversal made there.
TEST_F(LedgerFileTest, AKeptLedgerSeesWhatAnotherWorkstationAppended) {
  records::LedgerFile here(dir_.path()), there(dir_.path());
  ASSERT_TRUE(Append(here, {Charge(100)}));
  // Reading now gives this object a ledger to keep; the two appends that follow go through the
  // other object, behind its back.
  ASSERT_TRUE(here.read());
  ledger::Entry payment = Charge(-40);
  payment.kind = ledger::EntryKind::Payment;
  payment.receipt = 1;
  ASSERT_TRUE(Append(there, {payment}));
  ledger::Entry reversal = Charge(-100);
  reversal.kind = ledger::EntryKind::Reversal;
  reversal.reverses = 1;
  ASSERT_TRUE(Append(there, {reversal}));
  // By now the file holds charge 1, payment 2 with receipt 1, and entry 3 reversing entry 1. So
  // the next receipt is 2, the account has three entries, and a second reversal of entry 1 fails;
  // the failure returned here comes out of change as its result.
  const auto made = here.change([](const ledger::Ledger& now) -> platform::Outcome<LedgerChange> {
    EXPECT_EQ(ledger::NextReceipt(now), 2u);
    EXPECT_EQ(ledger::EntriesOfAccount(now, "AMY").size(), 3u);
    auto again = ledger::ReversalOf(now, 1, {1996, 4, 1}, "twice");
    if (!again) return again.failure();
    return LedgerChange{{*again}, {}};
  });
  ASSERT_FALSE(made);
  EXPECT_EQ(made.message(), "entry 1 was reversed already, by entry 3");
  // Three entries are stored and the failed change used up no number, so the next is 4.
  EXPECT_EQ(ledger::NextEntryNumber(*here.read()), 4u);
}

// A billed entry takes two records; a program killed between them leaves an entry that is
// not counted, and the next change writes its records in its place. The numbering and a
// kept ledger count entries, not records.
TEST_F(LedgerFileTest, ABilledEntryIsTwoRecordsAndOneCutShortIsLeftOut) {
  ledger::Entry billed = Charge(7313);
  billed.billed = ledger::Billed{ledger::ChargeKind::Tuition, "AMY", {1996, 3, 25}, {1996, 3, 31},
                                 ledger::Money::Cents(7313),  false, false};
  records::LedgerFile here(dir_.path());
  ASSERT_TRUE(Append(here, {billed, Charge(1)}));
  EXPECT_EQ(std::filesystem::file_size(entries()), 3 * records::kEntryRecordSize);
  billed.number = 3;
  // Only the first of the billed entry's two records is written, under number 3, which the entry
  // would have had. The record is whole in itself, so the reader must notice that its partner is
  // absent.
  const records::EntryBytes cut = records::EntryRecordOf(billed);
  appendBytes(std::string(cut.begin(), cut.end()));
  records::LedgerFile there(dir_.path());
  const auto read = there.read();
  ASSERT_TRUE(read) << read.message();
  ASSERT_EQ(read->entries.size(), 2u);
  EXPECT_EQ(read->entries[0].billed, billed.billed);
  EXPECT_FALSE(read->entries[1].billed);
  const auto made = Append(there, {Charge(2)});
  ASSERT_TRUE(made) << made.message();
  EXPECT_EQ(made->at(0).number, 3u);
  // Three records were there before the cut one; the plain charge takes that one's place, which
  // makes four. Its number is 3 again because the cut entry was never counted.
  EXPECT_EQ(std::filesystem::file_size(entries()), 4 * records::kEntryRecordSize);
  EXPECT_EQ(here.read()->entries.back().amount, ledger::Money::Cents(2));
}

TEST_F(LedgerFileTest, TheBillingSetupIsItsOwnFileWrittenWhole) {
  records::LedgerFile file(dir_.path());
  // With no billing file written yet, the setup reads as the default one and not as an error.
  EXPECT_EQ(file.read()->setup, ledger::BillingSetup{});
  ledger::BillingSetup setup;
  setup.settings.blockFee = ledger::Money::Cents(500);
  setup.payers = {{"COUNTY"}};
  ASSERT_TRUE(file.change([&](const ledger::Ledger&) {
    return platform::Outcome<LedgerChange>(LedgerChange{{}, {}, setup});
  }));
  EXPECT_EQ(std::filesystem::file_size(dir_.path() / records::kBillingFileName),
            2 * records::kBillingRecordSize);
  EXPECT_EQ(records::LedgerFile(dir_.path()).read()->setup, setup);
  // This change carries both an entry and a setup, so it must be refused as a whole.
  const auto mixed = file.change([&](const ledger::Ledger&) {
    return platform::Outcome<LedgerChange>(LedgerChange{{Charge(1)}, {}, setup});
  });
  ASSERT_FALSE(mixed);
  EXPECT_EQ(mixed.message(),
            "a change writes entries, the families or the billing setup, one of them");
}

}  // namespace
