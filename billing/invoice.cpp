#include "billing/invoice.h"

#include "billing/billing.h"
#include "forms/forms.h"
#include "kit/keys.h"
#include "printing/printing.h"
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

void SetStartingValues(InvoiceForm& invoice, const services::AppState& state) {
  using enum InvoiceItem;
  const records::ChildRecord& child = state.currentChild;
  invoice.setValue(ChildName, child.get(records::child::childName));
  invoice.setValue(AmountDue, AmountFieldText(IsWeekly(child) ? RateOf(child) : 0.0L));
  invoice.setValue(AmountPastDue, AmountFieldText(child.balanceOwed()));
  for (int k = 1; k <= kNoteLines; ++k)
    invoice.setValue(kNoteLineItems[static_cast<std::size_t>(k - 1)],
                     state.notes.get(records::notes::line(k)));
}

// On the bottom line, where the status texts stand, for the whole command.
void TellUnreadableRate(kit::Screen& screen) {
  screen.writeKeepingColours(13, 25, "The stored rate could not be read; it counts as 0.00");
}

void RefuseFullRecord(services::AppState& state) {
  services::ShowProblem(
      state.ui,
      {" ", " All 53 payment entries of this child's record are in use.",
       " No more invoices can be saved for this child.", " Nothing was changed or printed.",
       " To make room, leave BRELO and close the past year", " with: xfer4 close-year YEAR", " "});
}

}  // namespace

void RunInvoice(services::AppState& state) {
  if (!services::ChooseChild(state)) return;
  if (!HasRoomForPayment(state.currentChild)) {
    RefuseFullRecord(state);
    return;
  }
  kit::Screen& screen = state.ui.screen();
  DrawInvoiceFrame(state.ui);
  if (!printing::PrinterReadyCheck(state, false)) return;
  DrawProviderData(state.ui, state.provider);
  const records::ChildRecord& child = state.currentChild;
  if ((IsWeekly(child) || PaidByTheHour(child)) && !RateReadable(child)) TellUnreadableRate(screen);

  const bool hourly = IsHourly(child);
  WeeklyHours week;
  if (hourly) week = RunWeeklyHours(state);

  InvoiceForm invoice(state.ui, InvoiceFormItems(), InvoiceOptions(state));
  SetStartingValues(invoice, state);
  if (hourly) {
    invoice.setValue(InvoiceItem::HoursWatched, week.total);
    invoice.setActive(InvoiceItem::HoursWatched, true);
  }
  const int result = invoice.run();
  if (result == kit::Finished) {
    // A last recalculation, as a Tab would make it: the amounts as they are stored and printed.
    InvoiceKeyHook(invoice, state.currentChild, kit::key::Tab);
    invoice.draw();
  }
  if (result != kit::Finished) {
    state.printer.abandonJob();
    return;
  }
  const InvoiceValues values = ValuesOf(invoice, week.hours);
  // The payment is stored once and is on disk before anything waits for the user: the
  // printer's boxes may be left by closing the terminal. The printout changes nothing.
  RecordPayment(state, values);
  const bool saved = services::SaveRoster(state);
  PrintInvoiceWithRetry(state, values, saved);
}

}  // namespace billing
