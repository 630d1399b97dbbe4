// check on a database: beside the records' own problems, the rows whose typed columns were
// changed by hand and no longer say what their records hold.
#pragma once

#include <string>
#include <vector>

namespace xfer {

// One line for each such row; throws a Failure ending xfer4 with `unreadableExitCode` when
// the database cannot be read.
std::vector<std::string> ColumnProblems(const std::string& conninfo, int unreadableExitCode);

}  // namespace xfer
