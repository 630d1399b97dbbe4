// The invoice as pages: the day care's heading and the notes between the printer driver's
// control codes, the period and amounts of the invoice, the receipt table of the child's
// payments and the year's total.
#pragma once

#include <string>
#include <vector>

#include "pages/page.h"
#include "records/child_record.h"
#include "records/printer_driver.h"
#include "records/small_records.h"

namespace pages {

// What the invoice shows that the records do not hold: the period and the amounts as the
// form had them, and the note lines as they stood on it.
struct InvoiceFigures {
  std::string periodFrom, periodThrough;  // picture digits
  long double amountDue = 0, amountPastDue = 0, total = 0, amountPaid = 0, balanceOwed = 0;
  long double hoursWatched = 0;
  std::vector<std::string> noteLines;
  // An hourly child's page carries the hours of the last entry beside the amounts.
  bool hoursShown = false;
};

// The page of the child's last payment entry. The year to date counts the payments of
// that entry's year; `thisYear` when its date cannot be read.
Pages Invoice(const records::ChildRecord& child, const records::ProviderRecord& provider,
              const InvoiceFigures& figures, const records::PrinterDriver& driver, int thisYear);

}  // namespace pages
