// The pieces of the invoice command: its form tables, the amounts kept in step while the
// form runs, the payment entry it records and the page it prints.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "kit/form.h"
#include "kit/named_form.h"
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

// What the invoice form and the weekly-hours window held when the form ended.
struct InvoiceValues {
  std::string periodFrom, periodThrough;  // picture digits
  std::string hoursWatched, amountDue, amountPastDue, total, amountPaid, balanceOwed;
  std::array<std::string, kNoteLines> noteLines;
  std::array<std::string, records::kWeekdays> weekdayHours;  // Monday first
};
InvoiceValues ValuesOf(const InvoiceForm& invoice,
                       const std::array<std::string, records::kWeekdays>& weekdayHours);

// True when the child's record has a free slot for one more payment entry.
bool HasRoomForPayment(const records::ChildRecord& child);

// Writes the next payment entry, the balance owed and the paid-to-date total into
// state.currentChild and hands the record to the roster's current node.
void RecordPayment(services::AppState& state, const InvoiceValues& invoice);

// Writes the whole page through state.printer, ending with the form feed.
void PrintInvoice(services::AppState& state, const InvoiceValues& invoice);

// Prints the page; when the printout fails, tells the user at once (and whether the
// payment was `saved` in the child file) and offers it again until it gets through or the
// user gives up. True when the page got through.
bool PrintInvoiceWithRetry(services::AppState& state, const InvoiceValues& invoice, bool saved);

// The invoice's screen: the frame, the three boxes, then (once the printer is ready) the
// provider's data and the status text.
void DrawInvoiceFrame(kit::Ui& ui);
void DrawProviderData(kit::Ui& ui, const records::ProviderRecord& provider);

// Runs the weekly-hours window. Returns the seven hour texts, and the weekly total when
// the window was left with Continue or F10 (empty text when left with Esc).
struct WeeklyHours {
  std::array<std::string, records::kWeekdays> hours;
  std::string total;
};
WeeklyHours RunWeeklyHours(services::AppState& state);

}  // namespace billing
