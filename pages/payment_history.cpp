#include <string>

#include "pages/format.h"
#include "pages/reports.h"
#include "records/year_to_date.h"

namespace pages {

namespace {

// The walk stops once it reaches slot 52; slot 53 appears only as 52's right partner.
constexpr int kLastLeftSlot = 52;

std::string Entry(const records::ChildRecord& c, int k) {
  const auto slot = c.slot(k);
  return records::ReadString(slot, records::payment::entryDate) + "       $" +
         PrintedAmount(records::ReadReal48(slot, records::payment::amountPaid));
}

}  // namespace

Pages PaymentHistory(const records::ChildRecord& c, const records::ProviderRecord& provider,
                     int year) {
  PageWriter p;
  WriteReportHeading(p, "                                PAYMENT HISTORY", provider, '_');
  p.line(c.get(records::child::childName));
  p.endLine();
  p.line("Date                Amount            Date              Amount");
  p.line(SeparatorLine('_'));

  // A left entry leaves its line open; the next entry printed, right or left, follows it.
  for (int i = 1;; ++i) {
    if (!c.slotFree(i)) {
      p.write(Entry(c, i) + std::string(13, ' '));
      ++i;
      if (!c.slotFree(i)) p.line(Entry(c, i));
    }
    if (i >= kLastLeftSlot) break;
  }
  p.endLine();

  p.write(SeparatorLine('_'));
  // The payments of the report's year, not the stored total that runs on from year to year.
  p.line(" Total Amount Paid Year To Date : $" + PrintedAmount(records::PaidInYear(c, year)));
  p.line("Total Amount Outstanding       : $" + PrintedAmount(c.balanceOwed()));
  return {p.finish()};
}

}  // namespace pages
