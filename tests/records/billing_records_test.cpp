// The records of the billing run's data: a billed entry's detail record beside its entry's
// in the entries file, and the billing setup's file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/ledger_record.h"

namespace {

using ledger::Billed;
using ledger::ChargeKind;
using ledger::Entry;
using ledger::EntryKind;
using ledger::Money;

// A charge for the child's own part carries the child's name and no account. A payer's part, or an
// entry that bills nothing, has no child and goes to the account COUNTY instead.
Entry Made(std::uint32_t number, EntryKind kind, std::int64_t cents,
           std::optional<Billed> billed = std::nullopt) {
  Entry e;
  e.number = number;
  e.date = {1996, 3, 29};
  e.kind = kind;
  e.child = billed && !billed->payerPart ? billed->child : "";
  e.account = e.child.empty() ? "COUNTY" : "";
  e.text = "Tuition Mar 25-31";
  e.amount = Money::Cents(cents);
  e.madeAt = {1996, 3, 29, 17, 5, 0};
  e.billed = std::move(billed);
  return e;
}

// An entry yields one record, or two when it is billed, so a record's position in the file is not
// the entry's index.
std::vector<std::uint8_t> FileOf(const std::vector<Entry>& entries) {
  std::vector<std::uint8_t> bytes;
  for (const Entry& entry : entries)
    for (const records::EntryBytes& record : records::EntryRecordsOf(entry))
      bytes.insert(bytes.end(), record.begin(), record.end());
  return bytes;
}

TEST(BilledEntryRecords, ComeBackAsWrittenEachBilledEntryWithItsDetailRecord) {
  // The name ends in a byte outside ASCII, which must come back unchanged.
  const Billed tuition{ChargeKind::Tuition, "BEN \x82", {1996, 3, 25}, {1996, 3, 31},
                       Money::Cents(7313),  false,      false};
  Billed typed = tuition;
  typed.kind = ChargeKind::Discount;
  typed.typedOver = true;
  Billed county = tuition;
  county.payerPart = true;
  Billed fee = tuition;
  fee.kind = ChargeKind::LateFee;
  fee.from = fee.through = {1996, 3, 29};
  fee.workedOut = Money::Cents(1000);
  // Billed and plain entries are mixed, with negative amounts among them, so that a detail record
  // read in the wrong place would shift the entries after it.
  const std::vector<Entry> entries{
      Made(1, EntryKind::Charge, 7313, tuition), Made(2, EntryKind::Charge, -700, typed),
      Made(3, EntryKind::Deposit, -15000),       Made(4, EntryKind::Charge, 11000, county),
      Made(5, EntryKind::DepositApplied, -500),  Made(6, EntryKind::Charge, 1000, fee),
      Made(7, EntryKind::DepositRefunded, 500),
  };
  const auto read = records::EntriesOfRecords(FileOf(entries));
  ASSERT_TRUE(read) << read.message();
  ASSERT_EQ(read->entries.size(), entries.size());
  for (std::size_t k = 0; k < entries.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(read->entries[k].billed, entries[k].billed);
    EXPECT_EQ(read->entries[k].kind, entries[k].kind);
    EXPECT_EQ(read->entries[k].amount, entries[k].amount);
    EXPECT_EQ(read->entries[k].method, entries[k].method);
  }
  // Four billed entries take two records each and three plain ones take one: 4 * 2 + 3 = 11.
  EXPECT_EQ(read->records, 11u);
  // Where each entry's own record stands, counted from 0. Entry 1 is at 0 with its detail at 1, so
  // entry 2 is at 2; entry 3 has no detail, so entry 4 follows directly at 5.
  EXPECT_EQ(read->places, (std::vector<std::size_t>{0, 2, 4, 5, 7, 8, 10}));
}

// A detail record belongs to the entry right before it, which says one follows; an entry
// whose detail record was not written yet at the end is not counted.
TEST(BilledEntryRecords, ADetailRecordOutOfItsPlaceIsDamageAndAMissingLastOneIsCutShort) {
  const Billed billed{ChargeKind::Tuition, "AMY", {1996, 3, 25}, {1996, 3, 31},
                      Money::Cents(100),   false, false};
  const auto record = [](const records::EntryBytes& r) {
    return std::vector<std::uint8_t>(r.begin(), r.end());
  };
  const auto plain = record(records::EntryRecordOf(Made(1, EntryKind::Charge, 100)));
  // Same number and amount as plain, but made with billing data, so the record announces that a
  // detail follows.
  const auto flagged = record(records::EntryRecordOf(Made(1, EntryKind::Charge, 100, billed)));
  const auto detail = record(records::DetailRecordOf(1, billed));
  // A well-formed detail that names entry 9, to show that its place alone does not make it fit
  // entry 1.
  const auto otherDetail = record(records::DetailRecordOf(9, billed));
  const auto join = [](std::vector<std::vector<std::uint8_t>> parts) {
    std::vector<std::uint8_t> bytes;
    for (const auto& part : parts) bytes.insert(bytes.end(), part.begin(), part.end());
    return bytes;
  };
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* problem;  // empty: read
    std::size_t entries, records;
  };
  // The problem names the first record that does not fit, counted from 1. The last case is no
  // damage: the announced detail is missing at the very end, so its entry is left out and one
  // entry in one record remains.
  const Case cases[] = {
      {"a detail first", join({detail, plain}), "record 1 is damaged: it holds no entry", 0, 0},
      {"a detail after an entry that bills nothing", join({plain, detail}),
       "record 2 is damaged: it holds no entry", 0, 0},
      {"another entry's detail", join({flagged, otherDetail}),
       "record 2 is damaged: it holds no entry", 0, 0},
      {"an entry in the detail's place", join({flagged, plain}),
       "record 2 is damaged: it holds no entry", 0, 0},
      {"the last detail not written", join({plain, flagged}), "", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto read = records::EntriesOfRecords(c.bytes);
    EXPECT_EQ(read ? "" : read.message(), c.problem);
    // A refused file has no entries to count, so its two zeros are not compared.
    if (!read) continue;
    EXPECT_EQ(read->entries.size(), c.entries);
    EXPECT_EQ(read->records, c.records);
  }
  EXPECT_FALSE(records::EntryOfRecord(detail));
}

std::vector<std::uint8_t> BytesOf(const std::vector<records::BillingBytes>& records) {
  std::vector<std::uint8_t> bytes;
  for (const records::BillingBytes& r : records) bytes.insert(bytes.end(), r.begin(), r.end());
  return bytes;
}

TEST(BillingSetupRecords, ComeBackAsWritten) {
  ledger::BillingSetup full;
  // The first value is a time of day in minutes: 18:30 is 1110.
  full.settings = {18 * 60 + 30, 5, 10, Money::Cents(500), 1000, false};
  full.payers = {{"COUNTY"}, {"STATE \x82"}};
  // One subsidy has an amount and no end date, the other a percentage and an end date, so both
  // forms of the optional parts make the trip.
  full.subsidies = {
      {"CARA JONES",
       "COUNTY",
       ledger::SubsidyPer::Week,
       Money::Cents(11000),
       0,
       {1996, 3, 1},
       std::nullopt},
      {"BEN SMITH",
       "STATE \x82",
       ledger::SubsidyPer::Percent,
       {},
       2550,
       {1996, 1, 1},
       platform::CalendarDate{1996, 12, 31}},
  };
  for (const ledger::BillingSetup& setup : {ledger::BillingSetup{}, full}) {
    const auto records = records::BillingRecordsOf(setup);
    // One record for the settings, then one for each payer and each subsidy: 1 for the default
    // setup and 1 + 2 + 2 = 5 for the full one.
    EXPECT_EQ(records.size(), 1 + setup.payers.size() + setup.subsidies.size());
    const auto read = records::BillingSetupOfRecords(BytesOf(records));
    ASSERT_TRUE(read) << read.message();
    EXPECT_EQ(*read, setup);
  }
  // No bytes at all read as the default setup, not as damage, although even a default setup is
  // written as one record.
  const auto none = records::BillingSetupOfRecords({});
  ASSERT_TRUE(none);
  EXPECT_EQ(*none, ledger::BillingSetup{});
}

TEST(BillingSetupRecords, ARecordOutOfItsPlaceOrOfNoSettingIsDamage) {
  ledger::BillingSetup setup;
  setup.payers = {{"COUNTY"}};
  setup.subsidies = {{"CARA",
                      "COUNTY",
                      ledger::SubsidyPer::Hour,
                      Money::Cents(150),
                      0,
                      {1996, 3, 1},
                      std::nullopt}};
  // Holds the settings at 0, the payer at 1 and the subsidy at 2, the order the reader insists on.
  // The cases below rearrange these three.
  const auto records = records::BillingRecordsOf(setup);
  records::BillingBytes zeroBlock = records[0];
  zeroBlock[records::billing::block] = 0;
  struct Case {
    const char* what;
    std::vector<records::BillingBytes> records;
    const char* problem;
  };
  // With the subsidy moved ahead of its payer, record 3 is blamed and not record 2: the subsidy
  // passes when it is met, and the payer coming after it is what breaks the order.
  const Case cases[] = {
      {"a payer first", {records[1], records[0]}, "record 1"},
      {"a subsidy before a payer", {records[0], records[2], records[1]}, "record 3"},
      {"two settings", {records[0], records[0]}, "record 2"},
      {"a block of no minutes", {zeroBlock}, "record 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto read = records::BillingSetupOfRecords(BytesOf(c.records));
    ASSERT_FALSE(read);
    EXPECT_EQ(read.message(), std::string(c.problem) +
                                  " is damaged: it holds no billing setting, payer or subsidy");
  }
  auto cut = BytesOf(records);
  // One byte short, the file no longer divides into whole records. Unlike the entries file, where
  // a missing last detail is tolerated, this is refused, and the message names no record.
  cut.pop_back();
  EXPECT_EQ(records::BillingSetupOfRecords(cut).message(),
            "is damaged: it ends in a partial record");
}

}  // namespace
