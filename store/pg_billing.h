// The billing setup in the database's tables billing_settings (one row), payer and subsidy:
// typed columns for reading in SQL beside each record's bytes, which the programs read. The
// setup is written whole, in place of the rows there, inside the caller's transaction.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "ledger/billing.h"
#include "records/ledger_record.h"
#include "store/pg_columns.h"
#include "store/pg_connection.h"

namespace store {

// The setup's records in file order (settings, payers, subsidies), as a query of an order
// and a record per row.
inline constexpr const char* kBillingRecordsSelect =
    "SELECT o, record FROM (SELECT 1 AS k, 0::bigint AS o, record FROM billing_settings "
    "UNION ALL SELECT 2, payer_order, record FROM payer "
    "UNION ALL SELECT 3, subsidy_order, record FROM subsidy) b ORDER BY k, o";

// A row of one of the setup's tables: its key and its columns, the record's bytes last.
struct BillingRow {
  std::string table;
  std::string keyName;
  std::int64_t key = 0;
  PgColumns columns;
};
// The rows of the setup's records, a Failure when they hold no setup.
platform::Outcome<std::vector<BillingRow>> BillingRowsOf(
    std::span<const records::BillingBytes> records);

// The setup the tables hold (the default one when they hold none).
platform::Outcome<ledger::BillingSetup> ReadBillingSetup(PgConnection& connection);
// The setup's records into tables that hold none (a whole copy of a store).
platform::Outcome<> CopyBillingRowsIn(PgConnection& connection,
                                      std::span<const records::BillingBytes> records);
// The setup's records in place of the tables' rows (a change of the setup, a restore).
platform::Outcome<> ReplaceBillingRows(PgConnection& connection,
                                       std::span<const records::BillingBytes> records);

}  // namespace store
