#include "billing/invoice.h"

#include "billing/billing.h"
#include "billing/invoice_accounts.h"
#include "forms/forms.h"
#include "kit/keys.h"
#include "records/child_names.h"
#include "services/accounts.h"
#include "services/services.h"

namespace billing {

namespace {

// Only the invoice form's keys work the amounts out, not those of a box over it or of the
// printer box after it.
kit::FormOptions InvoiceOptions(services::AppState& state) {
  kit::FormOptions options;
  options.helpKey = true;
  options.help = [&ui = state.ui](int helpId) { forms::ShowFieldHelp(ui, helpId); };
  options.keyPressed =
      InvoiceForm::Hook([&child = state.currentChild](InvoiceForm& invoice, int key) {
        InvoiceKeyHook(invoice, child, key);
      });
  return options;
}

// `part`: the child's part of its account, once the accounts are started.
void SetStartingValues(InvoiceForm& invoice, const services::AppState& state,
                       const std::optional<ledger::Money>& part) {
  using enum InvoiceItem;
  const records::ChildRecord& child = state.currentChild;
  invoice.setValue(ChildName, child.get(records::child::childName));
  invoice.setValue(AmountDue, AmountFieldText(IsWeekly(child) ? RateOf(child) : 0.0L));
  invoice.setValue(AmountPastDue,
                   part ? ledger::AmountText(*part) : AmountFieldText(child.balanceOwed()));
  for (int k = 1; k <= kNoteLines; ++k)
    invoice.setValue(kNoteLineItems[static_cast<std::size_t>(k - 1)],
                     state.notes.get(records::notes::line(k)));
}

void RefuseFullRecord(services::AppState& state) {
  services::ShowProblem(
      state.ui,
      {" ", " All 53 payment entries of this child's record are in use.",
       " No more invoices can be saved for this child.", " Nothing was changed or printed.",
       " To make room, leave BRELO and close the past year", " with: xfer4 close-year YEAR", " "});
}

// Runs the form until F10 with a period that can be stored: a Through before the Period
// Covered sounds the bell, is named on the bottom line and takes the cursor back to its
// field. False when the form was left otherwise.
bool RunToStorablePeriod(InvoiceForm& invoice, kit::Ui& ui) {
  for (std::size_t start = 0;;) {
    if (invoice.run(start) != kit::Finished) return false;
    const std::optional<InvoiceRefusal> refusal = PeriodRefusal(invoice);
    if (!refusal) return true;
    services::AlertBeep(ui);
    WriteBottomLine(ui, refusal->message);
    start = invoice.at(refusal->item);
  }
}

}  // namespace

void RunInvoice(services::AppState& state) {
  if (!services::ChooseChild(state)) return;
  const auto started = StartedAccounts(state);
  if (!started) {
    services::ShowProblem(
        state.ui,
        services::BoxLines("The invoice cannot be made, as the accounts cannot be read: " +
                           started.message()));
    return;
  }
  const std::optional<ledger::Ledger>& accounts = *started;
  // Once the accounts are started a full record makes room: its oldest entry moves to the
  // payment history. A count out of range is a damaged record either way.
  const int count = state.currentChild.paymentCount();
  if (!HasRoomForPayment(state.currentChild) &&
      !(accounts && count == static_cast<int>(records::kPaymentSlots))) {
    RefuseFullRecord(state);
    return;
  }
  DrawInvoiceFrame(state.ui);
  const InvoicePrinting printChoice = InvoicePrinterCheck(state);
  if (printChoice == InvoicePrinting::Leave) return;
  DrawProviderData(state.ui, state.provider);
  const records::ChildRecord& child = state.currentChild;
  if (const std::string note = RateUnitNote(child); !note.empty()) WriteBottomLine(state.ui, note);

  // Esc in the weekly-hours window leaves the invoice as a whole.
  const platform::DateTime now = state.clock.now();
  const platform::CalendarDate today{now.year, now.month, now.day};
  platform::CalendarDate hoursDay = today;
  // The days of a week whose hours a charge of the child bills already.
  const std::string key = records::NameKey(child);
  const auto billedIn = [&](const platform::CalendarDate& day) {
    return accounts ? BilledDays(accounts->entries, key, day) : WeekDays{};
  };
  std::optional<WeeklyHours> week;
  if (IsHourly(child)) {
    week = RunWeeklyHours(state, hoursDay, billedIn(hoursDay));
    if (!week) {
      state.printer.abandonJob();
      return;
    }
  }

  InvoiceForm invoice(state.ui, InvoiceFormItems(), InvoiceOptions(state));
  SetStartingValues(
      invoice, state,
      accounts ? std::optional(services::ChildPart(*accounts, records::NameKey(state.currentChild)))
               : std::nullopt);
  if (week) {
    invoice.setValue(InvoiceItem::HoursWatched, week->total);
    invoice.setActive(InvoiceItem::HoursWatched, true);
  }
  // An invoice bills the hours of its own week: a Through date of another week than the
  // window showed opens it again on that week, and the form once more on its hours, when
  // either week holds hours attended (hours typed by hand for a week without visits stay).
  for (;;) {
    if (!RunToStorablePeriod(invoice, state.ui)) {
      state.printer.abandonJob();
      return;
    }
    if (!week) break;
    const platform::CalendarDate through =
        HoursWeekDay(invoice.value(InvoiceItem::PeriodThrough), hoursDay);
    if (records::WeekOf(through)[0] == records::WeekOf(hoursDay)[0]) break;
    if (!week->filled &&
        MinutesToBill(state, through, billedIn(through)) == std::array<int, records::kWeekdays>{})
      break;
    hoursDay = through;
    week = RunWeeklyHours(state, hoursDay, billedIn(hoursDay));
    if (!week) {
      state.printer.abandonJob();
      return;
    }
    invoice.setValue(InvoiceItem::HoursWatched, week->total);
    InvoiceKeyHook(invoice, state.currentChild, kit::key::Tab);
  }
  // A last recalculation, as a Tab would make it: the amounts as they are stored and printed.
  InvoiceKeyHook(invoice, state.currentChild, kit::key::Tab);
  invoice.draw();
  InvoiceValues values =
      ValuesOf(invoice, week ? week->hours : std::array<std::string, records::kWeekdays>{});
  // The hours are those of the window's week; a child without the window is billed for
  // the invoice's own week.
  values.hoursWeek = week ? hoursDay : HoursWeekDay(values.periodThrough, today);
  if (week) values.billedAtOpen = billedIn(hoursDay);
  // The payment is stored once and is kept before anything waits for the user: the
  // printer's boxes may be left by closing the terminal. The printout changes nothing.
  if (accounts) {
    if (!PostInvoice(state, values)) {
      state.printer.abandonJob();
      return;
    }
  } else {
    RecordPayment(state, values);
  }
  if (!accounts && !state.keeper->storePayment(state)) {
    state.printer.abandonJob();
    return;
  }
  if (printChoice == InvoicePrinting::RecordOnly) {
    state.printer.noteUndelivered(
        "Payment recorded, not printed: Billing, Reprint an invoice prints it");
    return;
  }
  PrintInvoiceWithRetry(state, values);
}

}  // namespace billing
