/*
 * Lays out the invoice of a child's last payment entry on one page, written from top to bottom
 * through one PageWriter. The period, the amounts and the notes come from the figures passed in,
 * while the receipts, the hours by day, the year's payments and the outstanding balance come from
 * the child's record. The count of payments serves as the slot number of the last entry, so
 * SlotInRange tests it before a slot is read with it.
 */
#include "pages/invoice.h"

#include <array>

#include "pages/format.h"
#include "platform/calendar_date.h"
#include "records/picture.h"
#include "records/year_to_date.h"

namespace pages {

namespace {

constexpr int kSlots = static_cast<int>(records::kPaymentSlots);

std::string ReceiptCell(const records::ChildRecord& child, int s) {
  const auto slot = child.slot(s);
  // The date, the gap and the dollar sign take 22 characters and the amount six, 28 in all. With
  // the 11 spaces WriteReceiptRows adds, the second cell starts at column 39, under the second
  // "Date".
  return LeftJustify(records::ReadString(slot, records::payment::entryDate), 14, ' ') + "       $" +
         PrintedAmount(records::ReadReal48(slot, records::payment::amountPaid));
}

// Two payments to a row, from slot 1 up to the first free slot; every stored entry is
// listed, the 53rd alone on the last row.
void WriteReceiptRows(PageWriter& p, const records::ChildRecord& child) {
  for (int s = 1; s <= kSlots && !child.slotFree(s); ++s) {
    // The left cell leaves its line open for the right one. With three entries, slots 1 and 2
    // share a row, slot 3 is written alone and the endLine after the loop closes its row; with an
    // even number that endLine gives a blank line instead.
    p.write(ReceiptCell(child, s) + std::string(11, ' '));
    ++s;
    if (s <= kSlots && !child.slotFree(s)) p.line(ReceiptCell(child, s));
  }
  p.endLine();
}

bool SlotInRange(int k) {
  return k >= 1 && k <= kSlots;
}

void WriteAmounts(PageWriter& p, const records::ChildRecord& child, const InvoiceFigures& f) {
  std::array<long double, records::kWeekdays> day{};
  const int k = child.paymentCount();
  // The hours are four-byte singles stored one after another from Monday, so Friday, d = 4, is
  // read 16 bytes past the first. Without a usable slot the days stay at the zeros they start
  // with.
  if (f.hoursShown && SlotInRange(k))
    for (std::size_t d = 0; d < records::kWeekdays; ++d)
      day[d] = records::ReadSingle(child.slot(k), records::payment::hours + 4 * d);
  struct AmountLine {
    const char* label;
    long double value;
    const char* firstDay;
    long double firstHours;
    const char* secondDay;
    long double secondHours;
  };
  const AmountLine amounts[] = {
      {"Amount Due      : $", f.amountDue, "Monday    : ", day[0], "Friday    : ", day[4]},
      {"Amount Past Due : $", f.amountPastDue, "Tuesday   : ", day[1], "Saturday  : ", day[5]},
      {"Total Due       : $", f.total, "Wednesday : ", day[2], "Sunday    : ", day[6]},
      {"Amount Paid     : $", f.amountPaid, "Thursday  : ", day[3], "TOTAL     : ", f.hoursWatched},
  };
  for (const AmountLine& a : amounts) {
    std::string text = a.label + PrintedAmount(a.value);
    if (f.hoursShown)
      text += "     " + std::string(a.firstDay) + PrintedAmount(a.firstHours) + "     " +
              a.secondDay + PrintedAmount(a.secondHours);
    p.line(text);
  }
  p.line("Balance Owed    : $" + PrintedAmount(f.balanceOwed));
}

}  // namespace

Pages Invoice(const records::ChildRecord& child, const records::ProviderRecord& provider,
              const InvoiceFigures& figures, const records::PrinterDriver& driver, int thisYear) {
  namespace pv = records::provider;
  const std::string blockStart = driver.blockStartCodes();
  const std::string blockEnd = driver.blockEndCodes();
  PageWriter p;

  // The codes go onto the line still open, so they reach the printer ahead of the name on the same
  // line.
  p.writeCodes(blockStart);
  p.line(provider.get(pv::dayCareName));
  p.line(provider.get(pv::providerName));
  p.line(provider.get(pv::providerAddress));
  p.line(provider.get(pv::providerCity) + "  " + provider.get(pv::providerState) + "  " +
         provider.get(pv::providerZip));
  p.line(records::PictureMerge(provider.get(pv::providerPhone), records::kPhonePicture, ' '));
  p.writeCodes(blockEnd);
  p.endLine();
  p.line("Childs Name     : " + child.get(records::child::childName));
  p.endLine();
  p.line(
      "Period Covered  : " + records::PictureMerge(figures.periodFrom, records::kDatePicture, ' ') +
      "  Through   : " + records::PictureMerge(figures.periodThrough, records::kDatePicture, ' '));
  p.endLine();
  WriteAmounts(p, child, figures);

  const std::string rule(80, '_');
  p.line(rule);
  p.line("Date                 Amount            Date                 Amount");
  p.line(rule);
  WriteReceiptRows(p, child);
  p.line(rule);
  p.endLine();
  // The payments of the year of the entry printed (today's, on the invoice itself), not the
  // stored total that runs on from year to year.
  const int k = child.paymentCount();
  std::optional<platform::CalendarDate> entered;
  if (SlotInRange(k))
    entered = platform::EntryDate(records::ReadString(child.slot(k), records::payment::entryDate));
  // An entry dated in 1998 sums the payments of 1998 even when thisYear is 1999; thisYear also
  // serves a child with no payments.
  const int year = entered ? entered->year : thisYear;
  p.line("Total Amount Paid Year To Date : $" + PrintedAmount(records::PaidInYear(child, year)));
  p.line("Total Amount Outstanding       : $" + PrintedAmount(child.balanceOwed()));
  p.endLine();
  p.writeCodes(blockStart);
  for (const std::string& note : figures.noteLines) p.line(note);
  p.endLine();
  p.line("Please Keep These Reciepts For Tax Purposes");
  p.writeCodes(blockEnd);
  p.endLine();
  return {p.finish()};
}

}  // namespace pages
