// Billing, Receive a payment: a payment to a family or a child, stored before anything
// prints, then its receipt on the report printer.
#include <algorithm>
#include <cctype>

#include "billing/account_choice.h"
#include "billing/accounts_screens.h"
#include "billing/invoice_accounts.h"
#include "kit/keys.h"
#include "kit/window.h"
#include "ledger/balance.h"
#include "pages/account_pages.h"
#include "printing/print_job.h"
#include "printing/printing.h"
#include "services/services.h"

namespace billing {

namespace {

// The values are positions in the list PaymentItems returns, and TypedPayment starts the form at
// one of them, so both have to keep the same order.
enum Field : std::size_t { DateReceived, Amount, Method, Reference };

constexpr std::string_view kTitle = " RECEIVE A PAYMENT ";
constexpr std::string_view kListTitle = " Payment from ";
constexpr std::string_view kKeys = "F10 records and prints   Esc leaves";
constexpr std::string_view kMethods = "cash, cheque, card or transfer";
constexpr std::string_view kNoAmount = "An amount above 0.00";
constexpr std::string_view kNoMethod = "The method: cash, cheque, card or transfer";

std::optional<ledger::Method> MethodTyped(std::string_view text) {
  // For text of nothing but spaces find_last_not_of gives npos, and npos + 1 wraps to 0, so the
  // word comes out empty.
  std::string word(text.substr(0, text.find_last_not_of(' ') + 1));
  // Lowering the word first makes "Cheque" and "cheque" the same. The unsigned char matters
  // because tolower is undefined for a negative char other than EOF.
  std::transform(word.begin(), word.end(), word.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const auto method = ledger::MethodNamed(word);
  // A payment has to name a real method, so None is refused like an unknown word.
  if (!method || *method == ledger::Method::None) return std::nullopt;
  return method;
}

std::string Trimmed(const std::string& text) {
  const auto end = text.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

std::vector<kit::ItemSpec> PaymentItems() {
  kit::ItemSpec amount = kit::AmountItem("Amount : ", 18, 5, 7, 0, "The amount received");
  amount.noMinus = true;
  amount.eraseOnFirstKey = true;
  amount.accepts = [](std::string_view v) { return FieldCents(v) > ledger::Money{}; };
  amount.refusal = std::string(kNoAmount);
  kit::ItemSpec method = kit::TextItem("Method : ", 18, 6, 8, 0, std::string(kMethods));
  method.accepts = [](std::string_view v) { return MethodTyped(v).has_value(); };
  method.refusal = std::string(kNoMethod);
  return {DateItem("Date received : ", 18, 4), amount, method,
          kit::TextItem("Reference : ", 18, 7, 20, 0, "A cheque's number, or nothing")};
}

// The first field whose value cannot be stored, with the words for it.
std::optional<std::pair<Field, std::string_view>> Refusal(const kit::Form& form) {
  // The fields are checked from the top, so with several bad ones the first is named and gets the
  // focus.
  if (!platform::DigitsDate(form.value(DateReceived)))
    return std::pair{DateReceived, std::string_view("A real date such as 03/22/1996")};
  if (FieldCents(form.value(Amount)) <= ledger::Money{}) return std::pair{Amount, kNoAmount};
  if (!MethodTyped(form.value(Method))) return std::pair{Method, kNoMethod};
  return std::nullopt;
}

// The payment as typed; none when the form was left with Esc.
std::optional<ledger::Entry> TypedPayment(services::AppState& state, const ChosenAccount& account,
                                          ledger::Money balance) {
  kit::WindowSpec layout;
  layout.frame = {13, 6, 66, 17};
  layout.borderStyle = 2;
  layout.title = std::string(kTitle);
  const kit::Window window(state.ui, layout);
  kit::Screen& screen = state.ui.screen();
  screen.write(layout.frame.left + 3, layout.frame.top + 1, "Account : " + account.name,
               layout.interiorAttr);
  screen.write(layout.frame.left + 3, layout.frame.top + 2,
               "Balance : " + ledger::AmountText(balance), layout.interiorAttr);
  screen.write(layout.frame.left + 3, layout.frame.top + 9, std::string(kKeys),
               layout.interiorAttr);
  kit::FormOptions options;
  // Item positions count from the frame's corner, as the lines written above do, so moving the
  // frame moves them together.
  options.originCol = layout.frame.left;
  options.originRow = layout.frame.top;
  kit::Form form(state.ui, PaymentItems(), options);
  form.setValue(DateReceived, platform::DigitsText(Today(state)));
  // The form lives outside the loop, so a refusal does not lose what was typed; it just starts the
  // next round on the refused field.
  for (std::size_t start = DateReceived;;) {
    if (form.run(start) != kit::Finished) return std::nullopt;
    const auto refusal = Refusal(form);
    if (!refusal) break;
    services::AlertBeep(state.ui);
    WriteBottomLine(state.ui, refusal->second);
    start = refusal->first;
  }
  ledger::Entry payment;
  // Dereferencing the date here and the method below is valid because the loop breaks only once
  // Refusal has found nothing wrong with either.
  payment.date = *platform::DigitsDate(form.value(DateReceived));
  payment.kind = ledger::EntryKind::Payment;
  // Just one of the two is set: a payment from a child names the child and leaves `account` alone.
  if (account.child.empty())
    payment.account = account.name;
  else
    payment.child = account.child;
  payment.text = "Payment";
  // Money received is stored negative, as in InvoiceEntries: 50.00 typed becomes -50.00.
  payment.amount = -FieldCents(form.value(Amount));
  payment.method = *MethodTyped(form.value(Method));
  payment.reference = Trimmed(form.value(Reference));
  return payment;
}

}  // namespace

void RunReceivePayment(services::AppState& state) {
  const auto ledger = StartedLedger(state);
  if (!ledger) return;
  const auto account = ChooseAccount(state, *ledger, std::string(kListTitle));
  if (!account) return;
  const auto typed =
      TypedPayment(state, *account, ledger::BalanceOf(EntriesOf(*ledger, account->name)));
  if (!typed) return;
  ledger::Money balanceAfter;
  const auto made = AppendEntries(state, account->name, [&](const ledger::Ledger& now) {
    ledger::Entry payment = *typed;
    // The number and the new balance come from `now`, the ledger handed over at storing time, not
    // from the one read before the form opened. With 120.00 owed there and 50.00 paid, the receipt
    // shows 120.00 + -50.00 = 70.00.
    payment.receipt = ledger::NextReceipt(now.entries);
    balanceAfter = ledger::BalanceOf(EntriesOf(now, account->name)) + payment.amount;
    return platform::Outcome<std::vector<ledger::Entry>>(std::vector{payment});
  });
  // Without a stored payment there is no receipt number to report, so nothing prints and no note
  // is set here.
  if (!made || made->empty()) return;
  const ledger::Entry& payment = made->front();
  const std::string said = "Receipt " + ledger::ReceiptText(payment.receipt) + ": " +
                           ledger::AmountText(-payment.amount) + " from " + account->name + " on " +
                           UsDate(payment.date) + " (" +
                           std::string(ledger::MethodName(payment.method)) + ")";
  // The payment is already stored at this point, so a printer that is not ready changes the note
  // and skips the page but undoes nothing.
  if (!printing::PrinterReadyCheck(state, false)) {
    state.afterwardsNote = said + ", not printed";
    return;
  }
  printing::SendPages(state,
                      {pages::Receipt(state.provider, payment, account->name, balanceAfter)});
  state.afterwardsNote = said;
}

}  // namespace billing
