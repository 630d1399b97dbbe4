/*
 * Lays out the invoice form and the weekly hours window, and does the arithmetic between their
 * fields. Fields hold text, so an amount passes through ReadAmount on its way into a sum and
 * through AmountFieldText on its way back, both rounding to Real48. The key hook refills computed
 * fields while the form is being edited, and ValuesOf copies the fields into the InvoiceValues
 * that printing and posting work from. The rate helpers tell from the child's record how the
 * charge is worked out.
 */
#include "billing/hourly_charge.h"
#include "billing/invoice.h"
#include "kit/amount_text.h"
#include "kit/field_editing.h"
#include "kit/form.h"
#include "kit/keys.h"
#include "platform/calendar_date.h"
#include "records/picture.h"

namespace billing {

namespace {

constexpr int kDateHelp = 40;
constexpr int kThroughHelp = 41;
constexpr int kProvidedHelp = 39;
constexpr int kHoursHelp = 42;
constexpr int kPaidHelp = 43;
constexpr int kNotesHelp = 44;

// Integer digits: amounts up to 9999.99, a week's hours up to 99.99, a day's up to 9999.99.
constexpr int kAmountDigits = 4;
constexpr int kHoursDigits = 2;
constexpr int kDayDigits = 4;

// A period date is a real date or nothing: a date typed in part, or one such as 02/30,
// keeps the focus until it is mended or cleared.
kit::ItemSpec PeriodDate(std::string label, int col, int row, int helpId) {
  kit::ItemSpec item = kit::PictureItem(std::move(label), col, row, records::kDatePicture, helpId);
  item.accepts = [](std::string_view digits) {
    return kit::field::TrimBlanks(digits).empty() || platform::DigitsDate(digits).has_value();
  };
  item.refusal = "Not A Real Date: Type MM/DD/YYYY Or Clear It";
  return item;
}

// Every amount field takes a new value from its first digit or sign: typing over a
// pre-filled amount never runs into its decimal point.
kit::ItemSpec EraseFirstAmount(std::string label, int col, int row, int integerDigits, int helpId) {
  kit::ItemSpec item = kit::AmountItem(std::move(label), col, row, integerDigits, helpId);
  item.eraseOnFirstKey = true;
  return item;
}

}  // namespace

std::vector<kit::NamedItem<InvoiceItem>> InvoiceFormItems() {
  using enum InvoiceItem;
  kit::ItemSpec hours = EraseFirstAmount(" Hours Watched   : ", 25, 7, kHoursDigits, kHoursHelp);
  hours.active = false;
  hours.noMinus = true;
  std::vector<kit::NamedItem<InvoiceItem>> items{
      {ChildName, kit::TextItem(" Childs Name     : ", 25, 3, 25, kProvidedHelp)},
      {PeriodFrom, PeriodDate(" Period Covered  : ", 25, 5, kDateHelp)},
      {PeriodThrough, PeriodDate(" Through ", 50, 5, kThroughHelp)},
      {HoursWatched, hours},
      {AmountDue, EraseFirstAmount(" Amount Due      :  $", 27, 10, kAmountDigits, kProvidedHelp)},
      {AmountPastDue,
       EraseFirstAmount(" Amount Past Due :  $", 27, 11, kAmountDigits, kProvidedHelp)},
      {Total, EraseFirstAmount(" Amount Total    :  $", 27, 12, kAmountDigits, kProvidedHelp)},
      {AmountPaid, EraseFirstAmount(" Amount Paid     :  $", 27, 14, kAmountDigits, kPaidHelp)},
      {BalanceOwed,
       EraseFirstAmount(" Balance Owed    :  $", 27, 16, kAmountDigits, kProvidedHelp)},
  };
  for (int k = 1; k <= kNoteLines; ++k)
    items.push_back(
        {kNoteLineItems[static_cast<std::size_t>(k - 1)],
         kit::TextItem("Line " + std::to_string(k) + " : ", 15, 18 + k, 45, kNotesHelp)});
  return items;
}

std::vector<kit::ItemSpec> WeeklyHoursItems() {
  static constexpr const char* kDays[records::kWeekdays] = {
      "MONDAY    : ", "TUESDAY   : ", "WEDNESDAY : ", "THURSDAY  : ",
      "FRIDAY    : ", "SATURDAY  : ", "SUNDAY    : "};
  std::vector<kit::ItemSpec> items;
  for (std::size_t d = 0; d < records::kWeekdays; ++d) {
    // Every second row is used: Monday is on row 2 and Sunday on row 14, which leaves row 16 for
    // the button.
    items.push_back(EraseFirstAmount(kDays[d], 14, 2 + 2 * static_cast<int>(d), kDayDigits, 0));
    items.back().noMinus = true;  // hours are never negative
  }
  items.push_back(kit::ButtonItem("Continue", 13, 16, kContinueResult, 0));
  return items;
}

bool IsHourly(const records::ChildRecord& child) {
  return child.get(records::child::ratePer) == "HOURLY";
}

bool IsWeekly(const records::ChildRecord& child) {
  return child.get(records::child::ratePer) == "WEEKLY";
}

// Looser than IsHourly: a unit that merely starts with H counts, so "HR" is paid by the hour here
// though IsHourly refuses it. The empty test comes first because front() on an empty view or
// string has no character to give.
bool PaidByTheHour(const records::ChildRecord& child) {
  const std::string unit = child.get(records::child::ratePer);
  return !unit.empty() && unit.front() == 'H';
}

long double ReadAmount(std::string_view text) {
  return records::TryRoundToReal48(kit::field::NumberValue(text)).value_or(0);
}

// Unlike ReadAmount, which falls back to 0, a value with no Real48 form is shown as it stands.
std::string AmountFieldText(long double value) {
  return kit::AmountText(records::TryRoundToReal48(value).value_or(value), 2);
}

bool RateReadable(const records::ChildRecord& child) {
  return records::TryRoundToReal48(child.rateAmount()).has_value();
}

// An unreadable rate counts as 0, so a charge can still be worked out from it; a caller that must
// tell this from a true rate of 0 asks RateReadable.
long double RateOf(const records::ChildRecord& child) {
  return RateReadable(child) ? child.rateAmount() : 0.0L;
}

long double WeeklyTotal(const std::array<std::string, records::kWeekdays>& hours) {
  long double sum = 0.0L;
  for (const std::string& day : hours) sum += ReadAmount(day);
  // Each day is rounded as it is read, and the sum once more at the end: five days of 8.50 and two
  // of 0.00 give 42.50.
  return records::RoundToReal48(sum);
}

void InvoiceKeyHook(InvoiceForm& invoice, const records::ChildRecord& child, int key) {
  if (key != kit::key::Tab && key != kit::key::F10) return;
  using enum InvoiceItem;
  const auto read = [&](InvoiceItem item) { return ReadAmount(invoice.value(item)); };
  // Total is written before Balance Owed reads it back: 85.00 due and 15.00 past due make 100.00,
  // and 40.00 paid then leaves 60.00. With the two lines swapped, the balance would come from the
  // previous Total.
  invoice.setValue(Total, AmountFieldText(read(AmountDue) + read(AmountPastDue)));
  invoice.setValue(BalanceOwed, AmountFieldText(read(Total) - read(AmountPaid)));
  if (PaidByTheHour(child))
    invoice.setValue(AmountDue, HourlyAmountText(invoice.value(HoursWatched), RateOf(child)));
}

// The values stay text, just as the fields hold them. PostInvoice also reads billedAtOpen and
// hoursWeek, which are not filled in here, so they have to come from the caller.
InvoiceValues ValuesOf(const InvoiceForm& invoice,
                       const std::array<std::string, records::kWeekdays>& weekdayHours) {
  using enum InvoiceItem;
  InvoiceValues v;
  v.periodFrom = invoice.value(PeriodFrom);
  v.periodThrough = invoice.value(PeriodThrough);
  v.hoursWatched = invoice.value(HoursWatched);
  v.amountDue = invoice.value(AmountDue);
  v.amountPastDue = invoice.value(AmountPastDue);
  v.total = invoice.value(Total);
  v.amountPaid = invoice.value(AmountPaid);
  v.balanceOwed = invoice.value(BalanceOwed);
  for (std::size_t k = 0; k < kNoteLineItems.size(); ++k)
    v.noteLines[k] = invoice.value(kNoteLineItems[k]);
  v.weekdayHours = weekdayHours;
  return v;
}

}  // namespace billing
