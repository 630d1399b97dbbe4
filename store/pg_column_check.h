// Whether the typed columns of the database's rows still say what the rows' records hold:
// the columns are worked out from each record's bytes again and compared with the stored
// ones by the server, value for value in each column's own type. A column changed by hand
// in SQL (which the programs never read) is named with its row. Each table is read in the
// order of its key a piece at a time, and each piece's columns are compared and dropped
// before the next is read, so what is held stays one piece whatever the tables hold.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/outcome.h"
#include "store/pg_connection.h"

namespace store {

// One line for each row whose columns differ from its record, and for each payment row
// that no used slot of its child's record holds or that is missing; none when all agree.
// Read at one moment, in a transaction of its own that changes nothing, a piece of about
// `pieceRows` rows to compare at a time (fewer records when each gives several rows).
inline constexpr std::size_t kColumnCheckPieceRows = 4000;
platform::Outcome<std::vector<std::string>> CheckTypedColumns(
    PgConnection& connection, std::size_t pieceRows = kColumnCheckPieceRows);

}  // namespace store
