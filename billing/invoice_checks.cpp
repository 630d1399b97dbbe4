#include <string_view>

#include "billing/invoice.h"
#include "platform/calendar_date.h"
#include "services/colours.h"

namespace billing {

namespace {

constexpr int kBottomCol = 13;
constexpr int kBarChar = 177;

bool Typed(std::string_view digits) {
  return digits.find_first_not_of(' ') != std::string_view::npos;
}

}  // namespace

std::optional<InvoiceRefusal> PeriodRefusal(const InvoiceForm& invoice) {
  using enum InvoiceItem;
  const std::string& from = invoice.value(PeriodFrom);
  const std::string& through = invoice.value(PeriodThrough);
  const std::optional<platform::CalendarDate> first = platform::DigitsDate(from);
  const std::optional<platform::CalendarDate> last = platform::DigitsDate(through);
  // A period left empty stays allowed: it is stored and printed empty.
  if (Typed(from) && !first)
    return InvoiceRefusal{PeriodFrom, "Period Covered is not a real date (MM/DD/YYYY)"};
  if (Typed(through) && !last)
    return InvoiceRefusal{PeriodThrough, "Through is not a real date (MM/DD/YYYY)"};
  if (first && last && *last < *first)
    return InvoiceRefusal{PeriodThrough, "Through is before the start of the Period Covered"};
  return std::nullopt;
}

std::string RateUnitNote(const records::ChildRecord& child) {
  if (!IsHourly(child) && !IsWeekly(child))
    return "The rate unit is neither HOURLY nor WEEKLY: the rate is not billed";
  if (!RateReadable(child))
    return "The stored rate could not be read; it counts as 0.00";
  return {};
}

void WriteBottomLine(kit::Ui& ui, std::string_view text) {
  kit::Screen& screen = ui.screen();
  screen.fill({kBottomCol, kit::kRows, kit::kColumns, kit::kRows}, kBarChar,
              services::Attr(ui, services::Role::Bar));
  screen.writeKeepingColours(kBottomCol, kit::kRows, text);
}

}  // namespace billing
