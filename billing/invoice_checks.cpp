/*
 * Refuses a period that ends before it begins, words a warning about a rate that cannot be billed
 * as stored, and writes a text into the bar at the screen's bottom.
 */
#include <string_view>

#include "billing/invoice.h"
#include "platform/calendar_date.h"
#include "services/colours.h"

namespace billing {

namespace {

constexpr int kBottomCol = 13;
constexpr int kBarChar = 177;

}  // namespace

std::optional<InvoiceRefusal> PeriodRefusal(const InvoiceForm& invoice) {
  using enum InvoiceItem;
  const std::optional<platform::CalendarDate> first =
      platform::DigitsDate(invoice.value(PeriodFrom));
  const std::optional<platform::CalendarDate> last =
      platform::DigitsDate(invoice.value(PeriodThrough));
  // Only two readable dates are compared, so a blank one passes, and so does a period of a single
  // day; 03/08 through 03/01 is refused.
  if (first && last && *last < *first)
    return InvoiceRefusal{PeriodThrough, "Through Is Before The Period Covered: Mend One Of Them"};
  return std::nullopt;
}

std::string RateUnitNote(const records::ChildRecord& child) {
  if (!IsHourly(child) && !IsWeekly(child))
    return "The rate unit is neither HOURLY nor WEEKLY: the rate is not billed";
  if (!RateReadable(child)) return "The stored rate could not be read; it counts as 0.00";
  return {};
}

void WriteBottomLine(kit::Ui& ui, std::string_view text) {
  kit::Screen& screen = ui.screen();
  // Laying the whole bar first wipes any longer text before it; the new text brings no attribute
  // of its own.
  screen.fill({kBottomCol, kit::kRows, kit::kColumns, kit::kRows}, kBarChar,
              services::Attr(ui, services::Role::Bar));
  screen.writeKeepingColours(kBottomCol, kit::kRows, text);
}

}  // namespace billing
