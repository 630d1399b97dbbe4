// The ageing of the accounts as a printout: every account that owes or holds a credit, what
// it owes by the age of the charges not paid yet and its credit, and the total of each
// column at the foot.
#pragma once

#include <string>
#include <vector>

#include "ledger/ageing.h"
#include "pages/page.h"
#include "records/small_records.h"

namespace pages {

struct AgeingRow {
  std::string account;
  ledger::Ageing ageing;
};

// Rows run on to further pages of `linesPerPage` lines, each under the heading.
Pages AgeingReport(const records::ProviderRecord& provider, const std::vector<AgeingRow>& rows,
                   const platform::CalendarDate& asOf, int linesPerPage = 60);

// One row's columns as the report and the screen show them (76 characters).
std::string AgeingColumns(const std::string& account, const ledger::Ageing& ageing);
std::string AgeingHeading();

}  // namespace pages
