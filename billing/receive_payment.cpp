/*
 * Takes a payment from a chosen payer, stores it in the ledger and prints its receipt. The ledger
 * is opened first, then the payer is picked, and one form stays alive through a loop that ends
 * when the office leaves it or the payment is stored. Each finished form is turned into a ledger
 * entry, which gets its receipt number and resulting balance only inside the change that stores
 * it. Printing comes last, so a printer that is not ready leaves a stored payment and a note
 * saying it was not printed.
 */
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "billing/billing.h"
#include "billing/payer_choice.h"
#include "kit/form.h"
#include "kit/keys.h"
#include "ledger/balance.h"
#include "ledger/decimal.h"
#include "pages/account_pages.h"
#include "platform/workstation.h"
#include "printing/print_job.h"
#include "printing/printing.h"
#include "records/ledger_record.h"
#include "services/accounts.h"
#include "services/colours.h"
#include "services/services.h"

namespace billing {

namespace {

constexpr std::string_view kKeyHint =
    " F10 stores the payment and prints the receipt   Esc leaves ";
constexpr const char* kYesNo[] = {"Y", "N", "y", "n"};
constexpr kit::Rect kFrame{14, 7, 66, 17};

// The items of the form, by place.
enum Item : std::size_t { Date, Amount, Method, Reference, AsDeposit };

// Cuts trailing spaces only; a leading space stays part of the text. Text of nothing but spaces
// becomes empty.
std::string Trimmed(const std::string& text) {
  const std::size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// The method typed, in any case (the screen may show typing in capitals).
std::optional<ledger::Method> MethodTyped(const std::string& typed) {
  return ledger::MethodNamed(Trimmed(typed));
}

// The order of the returned items must match the Item enum, because the form's values are read and
// set by those places. The rows 3 to 7 leave row 2 of the frame to the payer's line that DrawBox
// writes.
std::vector<kit::ItemSpec> PaymentItems() {
  kit::ItemSpec date = kit::PictureItem("~D~ate received", 20, 3, "##/##/####", 0,
                                        "The day the payment was received");
  kit::ItemSpec amount = kit::AmountItem("~A~mount", 20, 4, 7, 0, "What was paid");
  amount.noMinus = true;
  amount.eraseOnFirstKey = true;
  kit::ItemSpec method = kit::TextItem("~M~ethod", 20, 5, 8, 0, "cash, cheque, card or transfer");
  // None is refused as well as unknown text: it is a value of the enum but no way of paying.
  method.accepts = [](std::string_view v) {
    const auto m = MethodTyped(std::string(v));
    return m && *m != ledger::Method::None;
  };
  method.refusal = "The method is cash, cheque, card or transfer";
  kit::ItemSpec reference =
      kit::TextItem("~R~eference", 20, 6, static_cast<int>(records::kReferenceWidth), 0,
                    "A cheque's number, or nothing");
  kit::ItemSpec deposit =
      kit::TextItem("As a ~d~eposit", 20, 7, 1, 0, "Y: held apart from the balance until applied");
  deposit.upperCase = true;
  // The whole value must equal one of the four letters, so a blank is refused. Both cases are
  // listed, and AsADeposit accepts both too.
  deposit.accepts = [](std::string_view v) {
    return std::find(std::begin(kYesNo), std::end(kYesNo), v) != std::end(kYesNo);
  };
  deposit.refusal = "Y or N";
  return {date, amount, method, reference, deposit};
}

bool AsADeposit(const kit::Form& form) {
  const std::string typed = Trimmed(form.value(AsDeposit));
  return typed == "Y" || typed == "y";
}

// Paints the frame around the form and the hint below it. The fill stays one cell inside the frame
// on every side, so it does not touch the border. The hint is centred from its own length: its 60
// characters would start at column 11 of an 80-column screen.
void DrawBox(services::AppState& state, const Payer& payer) {
  kit::Screen& screen = state.ui.screen();
  const std::uint8_t inside = services::Attr(state.ui, services::Role::ProviderInside);
  screen.fill({kFrame.left + 1, kFrame.top + 1, kFrame.right - 1, kFrame.bottom - 1}, ' ', inside);
  screen.box(kFrame, 2, services::Attr(state.ui, services::Role::ProviderBorder),
             " RECEIVE A PAYMENT ", services::Attr(state.ui, services::Role::ProviderBorder));
  screen.write(kFrame.left + 4, kFrame.top + 2, "From: " + payer.shown, inside);
  const std::uint8_t hint = services::Attr(state.ui, services::Role::KeyHint);
  screen.write(1 + (kit::kColumns - static_cast<int>(kKeyHint.size())) / 2, 24, kKeyHint, hint);
}

// The payment the form holds, or why it is none.
platform::Outcome<ledger::Entry> PaymentOf(const kit::Form& form, const Payer& payer) {
  const auto date = platform::DigitsDate(form.value(Date));
  if (!date) return platform::Failure{"The date received is no real date."};
  const auto amount = ledger::ParseAmount(Trimmed(form.value(Amount)));
  // Text that is no amount, zero and a negative amount all end here, so the sign turned below
  // always starts from a positive value.
  if (!amount || *amount <= ledger::Money())
    return platform::Failure{"The amount must be more than 0."};
  ledger::Entry payment;
  payment.date = *date;
  const bool deposit = AsADeposit(form);
  payment.kind = deposit ? ledger::EntryKind::Deposit : ledger::EntryKind::Payment;
  payment.child = payer.child;
  // The entry names the child when the payer has one and the account only when it has none, not
  // both. The balance and the receipt still go by payer.account.
  payment.account = payer.child.empty() ? payer.account : std::string();
  payment.text = deposit ? "Deposit" : "Payment";
  // Money received is stored negative, so that adding it to a balance lowers what is owed: 50.00
  // typed is kept as -50.00.
  payment.amount = -*amount;
  // Text that names no method becomes cash here instead of a failure, so judging the method is
  // left to the item's accepts test.
  payment.method = MethodTyped(form.value(Method)).value_or(ledger::Method::Cash);
  payment.reference = Trimmed(form.value(Reference));
  payment.workstation = platform::WorkstationName();
  payment.user = platform::UserName();
  return payment;
}

}  // namespace

void RunReceivePayment(services::AppState& state) {
  const auto ledger = StartedLedger(state);
  if (!ledger) return;
  const auto chosen = ChoosePayer(state, *ledger, " Receive a payment from ");
  if (!chosen) return;
  const Payer& payer = *chosen;

  const platform::DateTime now = state.clock.now();
  kit::FormOptions options;
  options.originCol = kFrame.left;
  options.originRow = kFrame.top;
  kit::Form form(state.ui, PaymentItems(), options);
  form.setValue(Date, platform::DigitsText({now.year, now.month, now.day}));
  form.setValue(AsDeposit, "N");
  // The date is today's, typed over when the payment came earlier: the amount comes first.
  std::size_t focus = Amount;
  for (;;) {
    DrawBox(state, payer);
    const int result = form.run(focus);
    // Kept so that the next round, after a problem is shown, opens on the item where the form was
    // left.
    focus = form.focus();
    if (result != kit::Finished) return;
    auto payment = PaymentOf(form, payer);
    if (!payment) {
      state.ui.bell();
      services::ShowProblem(state.ui, services::BoxLines(payment.message()));
      continue;
    }
    // Taken anew at each attempt to store, since the form may have been open for a long time after
    // the first reading of the clock.
    payment->madeAt = state.clock.now();
    ledger::Money balance;
    // Here `now` is the ledger handed to the change, not the time read above. The receipt number
    // and balance come from it rather than from the ledger read before the form, which may be
    // older. Both are assigned afresh, so nothing adds up over repeated attempts. With 120.00
    // owed, a payment of 50.00 leaves 70.00 for the receipt, while a deposit of 50.00 leaves
    // 120.00.
    const auto made = services::ChangeKeepingOwed(
        state, [&](const ledger::Ledger& now) -> platform::Outcome<records::LedgerChange> {
          payment->receipt = ledger::NextReceipt(now);
          balance = ledger::BalanceOf(ledger::EntriesOfAccount(now, payer.account));
          // A deposit is held apart: the balance after it is the balance before.
          if (payment->kind == ledger::EntryKind::Payment) balance += payment->amount;
          return records::LedgerChange{{*payment}, {}};
        });
    // The form is still alive with what was typed, so the office can try again without typing it
    // anew.
    if (!made) {
      services::ShowProblem(
          state.ui, services::BoxLines("The payment could not be stored: " + made.message() +
                                       ". Nothing was changed."));
      continue;
    }
    const ledger::Entry& stored = made->front();
    // The sign is turned back, so the note shows the amount as it was typed.
    state.afterwardsNote = "Receipt " + ledger::ReceiptText(stored.receipt) + ": " +
                           ledger::AmountText(-stored.amount) + " from " + payer.account;
    if (stored.kind == ledger::EntryKind::Deposit) state.afterwardsNote += ", a deposit";
    if (!printing::PrinterReadyCheck(state, false)) {
      state.afterwardsNote += ", stored, not printed";
      return;
    }
    printing::SendPages(state, {pages::Receipt(state.provider, stored, payer.account, balance)});
    return;
  }
}

}  // namespace billing
