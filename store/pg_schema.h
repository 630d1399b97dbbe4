// BRELO's tables in a PostgreSQL database, versioned: `xfer4 db init` makes them in an empty
// database, a newer program upgrades an older schema in one transaction, and an older
// program refuses a newer schema instead of misreading it.
#pragma once

#include "platform/outcome.h"
#include "store/pg_connection.h"

namespace store {

// The schema this program reads and writes.
// Step 7 is the family accounts', step 8 the billing run's data.
inline constexpr int kSchemaVersion = 8;

// The database's schema version; 0 when it holds no BRELO tables.
platform::Outcome<int> SchemaVersion(PgConnection& connection);
// Makes the tables in a database that holds none of BRELO's yet, in one transaction.
platform::Outcome<> InitSchema(PgConnection& connection);
// The same, stopping at an older version (for testing the upgrade from it).
platform::Outcome<> InitSchemaAt(PgConnection& connection, int version);
// Readies a database for use: an older schema is upgraded in one transaction; a newer one,
// or none, is refused with a message that says what to do.
platform::Outcome<> ReadySchema(PgConnection& connection);

}  // namespace store
