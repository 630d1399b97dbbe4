// Rows of BRELO's tables as every database writer writes them: a child's shelf, a row's
// values and a child's payment rows.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/outcome.h"
#include "records/child_record.h"
#include "store/data_store.h"
#include "store/pg_columns.h"
#include "store/pg_connection.h"

namespace store {

// The `shelf` column's value: "roster" or "archive".
const char* ShelfName(Shelf shelf);

// The values of a row: the fixed ones first, then the record's columns.
std::vector<PgValue> RowValues(std::vector<PgValue> fixed, const PgColumns& columns);

// The child's payment rows, one per used slot from slot 1 up to the first free one, in
// place of the ones stored.
platform::Outcome<> WritePayments(PgConnection& connection, std::int64_t childId,
                                  const records::ChildRecord& child);

}  // namespace store
