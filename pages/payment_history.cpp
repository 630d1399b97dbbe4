#include <string>

#include "pages/format.h"
#include "pages/reports.h"
#include "records/year_to_date.h"

namespace pages {

namespace {

constexpr int kSlots = static_cast<int>(records::kPaymentSlots);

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
  // Every slot up to the last is listed.
  for (int i = 1; i <= kSlots; ++i) {
    if (c.slotFree(i)) continue;
    p.write(Entry(c, i) + std::string(13, ' '));
    ++i;
    if (i <= kSlots && !c.slotFree(i)) p.line(Entry(c, i));
  }
  p.endLine();

  p.write(SeparatorLine('_'));
  // The payments of the report's year, not the stored total that runs on from year to year.
  p.line(" Total Amount Paid Year To Date : $" + PrintedAmount(records::PaidInYear(c, year)));
  p.line("Total Amount Outstanding       : $" + PrintedAmount(c.balanceOwed()));
  return {p.finish()};
}

}  // namespace pages
