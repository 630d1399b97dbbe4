// The pieces of the invoice command: its form tables, the amounts kept in step while the
// form runs, the payment entry it records and the page it prints.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "billing/billed_days.h"
#include "kit/form.h"
#include "kit/named_form.h"
#include "pages/invoice.h"
#include "platform/clock.h"
#include "records/child_record.h"
#include "services/app_state.h"

namespace billing {

// The invoice form's items by name.
enum class InvoiceItem {
  ChildName,
  PeriodFrom,
  PeriodThrough,
  HoursWatched,
  AmountDue,
  AmountPastDue,
  Total,
  AmountPaid,
  BalanceOwed,
  NoteLine1,
  NoteLine2,
  NoteLine3,
  NoteLine4,
};
using InvoiceForm = kit::NamedForm<InvoiceItem>;

inline constexpr int kNoteLines = 4;
inline constexpr std::array<InvoiceItem, kNoteLines> kNoteLineItems{
    InvoiceItem::NoteLine1, InvoiceItem::NoteLine2, InvoiceItem::NoteLine3, InvoiceItem::NoteLine4};
inline constexpr int kContinueResult = 11;

// The invoice form's items at their screen positions, in tab order, and the weekly-hours
// window's seven hour fields (Monday first) and its Continue button at positions inside the
// window.
std::vector<kit::NamedItem<InvoiceItem>> InvoiceFormItems();
std::vector<kit::ItemSpec> WeeklyHoursItems();

// The rate unit tests: the whole word "HOURLY" (weekly-hours window, hours on the page),
// the whole word "WEEKLY" (Amount Due starts at the rate), and the looser test of the
// calculation, a first character "H".
bool IsHourly(const records::ChildRecord& child);
bool IsWeekly(const records::ChildRecord& child);
bool PaidByTheHour(const records::ChildRecord& child);

// A money field's number: what its text shows, as it is once stored in six bytes; text
// that is no number, or a number no six bytes hold, reads as 0. And the text a field is
// given for a value: two decimals after rounding to six bytes, the whole value even when
// it is wider than the field.
long double ReadAmount(std::string_view text);
std::string AmountFieldText(long double value);

// False for a stored rate no six bytes can hold (infinite, not a number, too large: a
// damaged record). RateOf is the rate the invoice bills with: such a rate counts as 0, as
// the child form shows it.
bool RateReadable(const records::ChildRecord& child);
long double RateOf(const records::ChildRecord& child);

// The weekly total of the seven hour texts, added Monday first.
long double WeeklyTotal(const std::array<std::string, records::kWeekdays>& hours);

// On Tab or F10: Total, then Balance Owed, then for a child paid by the hour Amount Due,
// in that order, so Total and Balance use the Amount Due shown before the key.
void InvoiceKeyHook(InvoiceForm& invoice, const records::ChildRecord& child, int key);

// Why the period on the form cannot be stored, and the field to put right: a Through
// before the Period Covered. (Each date field itself takes only a real date or nothing.)
struct InvoiceRefusal {
  InvoiceItem item;
  std::string_view message;
};
std::optional<InvoiceRefusal> PeriodRefusal(const InvoiceForm& invoice);

// What the bottom line says about the child's rate for the whole invoice: a rate unit
// that is neither of the two words, or a rate no six bytes hold; empty when neither.
std::string RateUnitNote(const records::ChildRecord& child);
// The bottom line, from the column of the status texts: the bar again, then the text.
void WriteBottomLine(kit::Ui& ui, std::string_view text);

// What the invoice form and the weekly-hours window held when the form ended.
struct InvoiceValues {
  std::string periodFrom, periodThrough;  // picture digits
  std::string hoursWatched, amountDue, amountPastDue, total, amountPaid, balanceOwed;
  std::array<std::string, kNoteLines> noteLines;
  std::array<std::string, records::kWeekdays> weekdayHours;  // Monday first
  platform::CalendarDate hoursWeek;  // a day of the week whose hours the invoice bills
  WeekDays billedAtOpen{};           // the days of that week billed when its window opened
};
InvoiceValues ValuesOf(const InvoiceForm& invoice,
                       const std::array<std::string, records::kWeekdays>& weekdayHours);

// True when the child's record has a free slot for one more payment entry.
bool HasRoomForPayment(const records::ChildRecord& child);

// The child with the next payment entry, the balance owed and the paid-to-date total of the
// invoice written in, the entry dated `now`.
records::ChildRecord WithPayment(const records::ChildRecord& child, const InvoiceValues& invoice,
                                 const platform::DateTime& now);
// Writes them into state.currentChild and hands the record to the roster's current node.
void RecordPayment(services::AppState& state, const InvoiceValues& invoice);

// What the printed page shows of the form's values: the amounts as their fields read, and
// the hours beside them for an hourly child.
pages::InvoiceFigures FiguresOf(const records::ChildRecord& child, const InvoiceValues& invoice);

// Writes the whole page through state.printer, ending with the form feed.
void PrintInvoice(services::AppState& state, const InvoiceValues& invoice);

// Prints the page of a payment that is saved; when the printout fails, tells the user at
// once and offers it again until it gets through or the user gives up. True when the page
// got through.
bool PrintInvoiceWithRetry(services::AppState& state, const InvoiceValues& invoice);

// The values of the invoice that recorded the child's last payment, worked out again from
// the record: the entry, the balance owed, the rate and the notes record.
InvoiceValues LastInvoiceValues(const records::ChildRecord& child,
                                const records::NotesRecord& notes);

// The invoice's readiness check: message 5 until the printer is ready, with a further
// button that records the payment without printing; Esc leaves the invoice. On Print a
// job has begun.
enum class InvoicePrinting { Print, RecordOnly, Leave };
InvoicePrinting InvoicePrinterCheck(services::AppState& state);

// The invoice's screen: the frame, the three boxes, then (once the printer is ready) the
// provider's data and the status text.
void DrawInvoiceFrame(kit::Ui& ui);
void DrawProviderData(kit::Ui& ui, const records::ProviderRecord& provider);

// Runs the weekly-hours window. Returns the seven hour texts and their weekly total when
// the window was left with Continue or F10; none when it was left with Esc, which leaves
// the invoice.
struct WeeklyHours {
  std::array<std::string, records::kWeekdays> hours;
  std::string total;
  bool filled = false;  // whether it opened with hours attended
};
// The minutes the child attended on each day of the week that holds `day`, of the visits
// that count, on the days not `billed` yet (none when the visits cannot be read).
std::array<int, records::kWeekdays> MinutesToBill(services::AppState& state,
                                                  const platform::CalendarDate& day,
                                                  const WeekDays& billed);
// The window filled from the child's visits of the week that holds `day` on the days not
// `billed` yet, its bottom line naming the days billed.
std::optional<WeeklyHours> RunWeeklyHours(services::AppState& state,
                                          const platform::CalendarDate& day,
                                          const WeekDays& billed);
// The day whose week the invoice bills by the hour: its Through date when one is given (as
// picture digits), else today.
platform::CalendarDate HoursWeekDay(std::string_view throughDigits,
                                    const platform::CalendarDate& today);

}  // namespace billing
