#include <array>

#include "billing/invoice.h"
#include "platform/calendar_date.h"
#include "printing/format.h"
#include "records/picture.h"
#include "records/year_to_date.h"

namespace billing {

using printing::PrintedAmount;

namespace {

constexpr int kSlots = static_cast<int>(records::kPaymentSlots);

std::string ReceiptCell(const records::ChildRecord& child, int s) {
  const auto slot = child.slot(s);
  return printing::LeftJustify(records::ReadString(slot, records::payment::entryDate), 14, ' ') +
         "       $" + PrintedAmount(records::ReadReal48(slot, records::payment::amountPaid));
}

// Two payments to a row, from slot 1 up to the first free slot; every stored entry is
// listed, the 53rd alone on the last row.
void WriteReceiptRows(platform::PrinterStream& p, const records::ChildRecord& child) {
  for (int s = 1; s <= kSlots && !child.slotFree(s); ++s) {
    p.write(ReceiptCell(child, s) + std::string(11, ' '));
    ++s;
    if (s <= kSlots && !child.slotFree(s)) {
      p.write(ReceiptCell(child, s));
      p.endLine();
    }
  }
  p.endLine();
}

}  // namespace

void PrintInvoice(services::AppState& state, const InvoiceValues& invoice) {
  namespace pv = records::provider;
  const records::ChildRecord& child = state.currentChild;
  const records::ProviderRecord& provider = state.provider;
  const std::string blockStart = state.currentDriver.blockStartCodes();
  const std::string blockEnd = state.currentDriver.blockEndCodes();
  platform::PrinterStream& p = state.printer;
  const auto line = [&p](const std::string& text) {
    p.write(text);
    p.endLine();
  };

  line(blockStart + provider.get(pv::dayCareName));
  line(provider.get(pv::providerName));
  line(provider.get(pv::providerAddress));
  line(provider.get(pv::providerCity) + "  " + provider.get(pv::providerState) + "  " +
       provider.get(pv::providerZip));
  line(records::PictureMerge(provider.get(pv::providerPhone), records::kPhonePicture, ' '));
  line(blockEnd);
  line("Childs Name     : " + child.get(records::child::childName));
  line("");
  line(
      "Period Covered  : " + records::PictureMerge(invoice.periodFrom, records::kDatePicture, ' ') +
      "  Through   : " + records::PictureMerge(invoice.periodThrough, records::kDatePicture, ' '));
  line("");

  // An hourly child's page carries the hours of the entry just recorded beside the amounts.
  const bool hourly = IsHourly(child);
  std::array<long double, records::kWeekdays> day{};
  const int k = child.paymentCount();
  if (hourly && k >= 1 && k <= static_cast<int>(records::kPaymentSlots))
    for (std::size_t d = 0; d < records::kWeekdays; ++d)
      day[d] = records::ReadSingle(child.slot(k), records::payment::hours + 4 * d);
  struct AmountLine {
    const char* label;
    const std::string& value;
    const char* firstDay;
    long double firstHours;
    const char* secondDay;
    long double secondHours;
  };
  const AmountLine amounts[] = {
      {"Amount Due      : $", invoice.amountDue, "Monday    : ", day[0], "Friday    : ", day[4]},
      {"Amount Past Due : $", invoice.amountPastDue, "Tuesday   : ", day[1],
       "Saturday  : ", day[5]},
      {"Total Due       : $", invoice.total, "Wednesday : ", day[2], "Sunday    : ", day[6]},
      {"Amount Paid     : $", invoice.amountPaid, "Thursday  : ", day[3],
       "TOTAL     : ", ReadAmount(invoice.hoursWatched)},
  };
  for (const AmountLine& a : amounts) {
    std::string text = a.label + PrintedAmount(ReadAmount(a.value));
    if (hourly)
      text += "     " + std::string(a.firstDay) + PrintedAmount(a.firstHours) + "     " +
              a.secondDay + PrintedAmount(a.secondHours);
    line(text);
  }
  line("Balance Owed    : $" + PrintedAmount(ReadAmount(invoice.balanceOwed)));

  const std::string rule(80, '_');
  line(rule);
  line("Date                 Amount            Date                 Amount");
  line(rule);
  WriteReceiptRows(p, child);
  line(rule);
  line("");
  // The payments of the year of the entry printed (today's, on the invoice itself), not the
  // stored total that runs on from year to year.
  std::optional<platform::CalendarDate> entered;
  if (k >= 1 && k <= static_cast<int>(records::kPaymentSlots))
    entered = platform::EntryDate(records::ReadString(child.slot(k), records::payment::entryDate));
  const int year = entered ? entered->year : state.clock.now().year;
  line("Total Amount Paid Year To Date : $" + PrintedAmount(records::PaidInYear(child, year)));
  line("Total Amount Outstanding       : $" + PrintedAmount(child.balanceOwed()));
  line("");
  p.write(blockStart);
  for (const std::string& note : invoice.noteLines) line(note);
  line("");
  line("Please Keep These Reciepts For Tax Purposes");
  line(blockEnd);
  p.formFeed();
}

}  // namespace billing
