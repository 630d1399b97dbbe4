/*
 * Turns the billing setup's fixed-size records into table rows and back. Writing parses the joined
 * records into a setup first, so nothing is inserted from records that hold none, and each row
 * then carries typed columns beside the record they came from. Reading joins only the stored
 * record bytes and parses them with the same function, so the typed columns never affect what is
 * read. Replacing empties the three tables and then inserts as a plain copy does, all on the
 * caller's connection and with no transaction begun here.
 */
#include "store/pg_billing.h"

#include "records/code_page.h"
#include "store/pg_copy.h"
#include "store/pg_rows.h"
#include "store/store_messages.h"

namespace store {

namespace {

PgValue Utf8(std::string_view cp437) {
  return PgValue::Text(records::Cp437ToUtf8(cp437));
}

// Hundredths of a percent as a numeric's text: 1050 is "10.50".
PgValue PercentText(std::uint32_t hundredths) {
  // The remainder needs its leading zero: 1005 gives "10" and "5", which must become "10.05" and
  // not "10.5".
  const std::string cents = std::to_string(hundredths % 100);
  return PgValue::Text(std::to_string(hundredths / 100) + "." + (cents.size() < 2 ? "0" : "") +
                       cents);
}

std::string_view PerName(ledger::SubsidyPer per) {
  switch (per) {
    case ledger::SubsidyPer::Week:
      return "week";
    case ledger::SubsidyPer::Hour:
      return "hour";
    case ledger::SubsidyPer::Percent:
      return "percent";
  }
  return "";
}

}  // namespace

// Pairs parsed values with raw records by position, so the records must come as settings, then
// payers, then subsidies.
platform::Outcome<std::vector<BillingRow>> BillingRowsOf(
    std::span<const records::BillingBytes> records) {
  std::vector<std::uint8_t> bytes;
  for (const records::BillingBytes& record : records)
    bytes.insert(bytes.end(), record.begin(), record.end());
  auto setup = records::BillingSetupOfRecords(bytes);
  if (!setup) return platform::Failure{"the billing setup's records " + setup.message()};
  std::vector<BillingRow> rows;
  // No records parse as the default setup, which gets no rows; returning here also keeps
  // records[0] below within bounds.
  if (records.empty()) return rows;
  const ledger::BillingSettings& s = setup->settings;
  rows.push_back(
      {"billing_settings",
       "settings_row",
       1,
       {{"closing_minutes", "grace_minutes", "block_minutes", "block_fee_cents", "sibling_discount",
         "weekly_without_visits", "record"},
        {PgValue::Number(s.closing), PgValue::Number(s.grace), PgValue::Number(s.block),
         PgValue::Number(s.blockFee.cents()), PercentText(s.siblingDiscount),
         PgValue::Text(s.weeklyWithoutVisits ? "true" : "false"), PgValue::Bytes(records[0])}}});
  // Runs on through both loops while k restarts for each table: with two payers, the first subsidy
  // has key 1 but takes records[3].
  std::size_t at = 1;
  for (std::size_t k = 0; k < setup->payers.size(); ++k, ++at)
    rows.push_back(
        {"payer",
         "payer_order",
         static_cast<std::int64_t>(k) + 1,
         {{"payer_name", "record"}, {Utf8(setup->payers[k].name), PgValue::Bytes(records[at])}}});
  for (std::size_t k = 0; k < setup->subsidies.size(); ++k, ++at) {
    const ledger::Subsidy& d = setup->subsidies[k];
    rows.push_back({"subsidy",
                    "subsidy_order",
                    static_cast<std::int64_t>(k) + 1,
                    {{"child_name", "payer_name", "per", "amount_cents", "percent", "from_date",
                      "through_date", "record"},
                     {Utf8(d.child), Utf8(d.payer), PgValue::Text(std::string(PerName(d.per))),
                      PgValue::Number(d.amount.cents()), PercentText(d.percent),
                      PgValue::Text(platform::IsoText(d.from)),
                      d.through ? PgValue::Text(platform::IsoText(*d.through)) : PgValue::Null(),
                      PgValue::Bytes(records[at])}}});
  }
  return rows;
}

platform::Outcome<ledger::BillingSetup> ReadBillingSetup(PgConnection& connection) {
  auto rows = connection.run(kBillingRecordsSelect, {}, PgResults::Binary);
  if (!rows.ok()) return ReadFailure(rows.failure);
  std::vector<std::uint8_t> bytes;
  for (int row = 0; row < rows.value->rows(); ++row) {
    const auto record = rows.value->binaryBytes(row, 1);
    // Checked before joining, because one record of another length would shift the start of every
    // record after it.
    if (record.size() != records::kBillingRecordSize)
      return platform::Failure{"the database holds a billing setup record of the wrong size"};
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  auto setup = records::BillingSetupOfRecords(bytes);
  if (!setup) return platform::Failure{"the database's billing setup " + setup.message()};
  return setup;
}

platform::Outcome<> CopyBillingRowsIn(PgConnection& connection,
                                      std::span<const records::BillingBytes> records) {
  auto rows = BillingRowsOf(records);
  if (!rows) return rows.failure();
  // One insert per row, stopping at the first that fails; rows already inserted are left for the
  // caller's transaction to undo.
  for (const BillingRow& row : *rows) {
    std::string names = row.keyName, places = "$1";
    std::vector<PgValue> values{PgValue::Number(row.key)};
    for (std::size_t i = 0; i < row.columns.names.size(); ++i) {
      names += ", " + row.columns.names[i];
      // The key is $1, so column i takes $i+2, in step with the order of values.
      places += ", $" + std::to_string(i + 2);
      values.push_back(row.columns.values[i]);
    }
    // The table and column names are the program's own words, never typed.
    auto inserted = connection.run(
        "INSERT INTO " + row.table + " (" + names + ") VALUES (" + places + ")", values);
    if (!inserted.ok()) return ChangeFailure(inserted.failure);
  }
  return {};
}

platform::Outcome<> ReplaceBillingRows(PgConnection& connection,
                                       std::span<const records::BillingBytes> records) {
  // The deletion comes before the new records are parsed, so a Failure after it leaves the tables
  // empty or partly filled unless the caller rolls back.
  auto removed =
      connection.runScript("DELETE FROM subsidy; DELETE FROM payer; DELETE FROM billing_settings");
  if (!removed.ok()) return ChangeFailure(removed.failure);
  return CopyBillingRowsIn(connection, records);
}

}  // namespace store
