/*
 * Shows one account's entries with their running balance and acts on them by function key.
 * RunAccount loops: it takes the account's entries from the ledger it holds, builds the lines,
 * runs the list, calls the helper for the key that ended it, and reads the ledger again so that
 * the next turn shows what was written. Reverse and ApplyDeposit write through ChangeKeepingOwed
 * and decide on the ledger handed to their callback, since the one on the screen may be out of
 * date. The helpers return nothing: they show their own problems, and the loop goes on either way.
 */
#include <map>
#include <string>
#include <vector>

#include "billing/billing.h"
#include "billing/payer_choice.h"
#include "billing/subsidies_screen.h"
#include "forms/ask_box.h"
#include "kit/form.h"
#include "kit/keys.h"
#include "kit/pick_list.h"
#include "ledger/balance.h"
#include "ledger/reversal.h"
#include "ledger/statement.h"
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

// The headings stand over the columns that Lines builds: 30 for the text, 10 for the amount, 11
// for the balance. A width changed there must be changed here too.
constexpr std::string_view kHeading =
    "Date        Entry  Text                              Amount    Balance";
constexpr std::string_view kKeyHint =
    " F6 subsidies  F7 applies the deposit  F8 reverses  F9 statement  Esc leaves ";

std::string Fit(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

std::string Right(const std::string& text, std::size_t width) {
  // Unlike Fit, this never cuts: a number too wide pushes the line out rather than losing digits.
  // The entry number 42 in a width of 5 gets three spaces before it.
  return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

// What a line says of its entry: the text, a payment's receipt, a reversal's entry.
std::string Said(const ledger::Entry& e) {
  if (e.kind == ledger::EntryKind::Payment) {
    std::string said = "Payment " + ledger::ReceiptText(e.receipt) + " " +
                       std::string(ledger::MethodName(e.method));
    return e.reference.empty() ? said : said + " " + e.reference;
  }
  if (e.kind == ledger::EntryKind::Reversal)
    return "Reverses " + std::to_string(e.reverses) + ": " + e.text;
  if (e.kind == ledger::EntryKind::Deposit)
    return "Deposit " + ledger::ReceiptText(e.receipt) + " " +
           std::string(ledger::MethodName(e.method));
  if (e.kind == ledger::EntryKind::Opening) return e.child + ": opening balance";
  // The kinds without a wording of their own end here. A deposit applied for a whole family has no
  // child and reads "Deposit applied"; for the child ANNA it reads "ANNA: Deposit applied".
  return e.child.empty() ? e.text : e.child + ": " + e.text;
}

// The account's lines, newest last: a reversed entry marked R, a reversal marked <.
std::vector<std::string> Lines(const std::vector<ledger::BalanceLine>& listed,
                               const std::map<std::uint32_t, std::uint32_t>& reversedBy) {
  std::vector<std::string> lines;
  for (const ledger::BalanceLine& line : listed) {
    const ledger::Entry& e = *line.entry;
    // Being reversed is asked first, so an entry that is both a reversal and itself reversed shows
    // R.
    const char mark = reversedBy.contains(e.number)           ? 'R'
                      : e.kind == ledger::EntryKind::Reversal ? '<'
                                                              : ' ';
    lines.push_back(DateShown(e.date) + "  " + Right(std::to_string(e.number), 5) + "  " +
                    Fit(Said(e), 30) + Right(ledger::AmountText(e.amount), 10) +
                    Right(ledger::AmountText(line.balance), 11) + " " + mark);
  }
  return lines;
}

void DrawHeading(services::AppState& state) {
  kit::Screen& screen = state.ui.screen();
  const std::uint8_t hint = services::Attr(state.ui, services::Role::KeyHint);
  // The list's frame takes rows 4 to 23, so the heading is written above it in row 3 and the keys
  // below it in row 24.
  screen.fill({1, 2, kit::kColumns, 3}, ' ', services::Attr(state.ui, services::Role::WorkArea));
  screen.write(3, 3, kHeading, hint);
  // Centres the hint: its 77 characters on 80 columns start at 1 + 3 / 2 = 2. The cast keeps the
  // subtraction signed, as size() is unsigned.
  screen.write(1 + (kit::kColumns - static_cast<int>(kKeyHint.size())) / 2, 24, kKeyHint, hint);
}

platform::CalendarDate Today(services::AppState& state) {
  const platform::DateTime now = state.clock.now();
  return {now.year, now.month, now.day};
}

void Reverse(services::AppState& state, const ledger::Entry& entry) {
  const auto typed =
      forms::AskInBox(state, " Reverse entry " + std::to_string(entry.number) + " ",
                      {kit::TextItem("~R~eason", 12, 2, static_cast<int>(records::kEntryTextWidth),
                                     0, "Why the entry is reversed")},
                      {});
  if (!typed) return;
  const std::string reason = (*typed)[0];
  // Asked before the ledger is touched, so that no reversal is written without its reason.
  if (reason.empty()) {
    state.ui.bell();
    return services::ShowProblem(state.ui, services::BoxLines("A reversal needs its reason."));
  }
  const auto made = services::ChangeKeepingOwed(
      state, [&](const ledger::Ledger& now) -> platform::Outcome<records::LedgerChange> {
        // The entry is looked up again by its number in the ledger as it is now, not copied from
        // the screen; a refusal goes back as the failure and becomes the message below.
        auto reversal = ledger::ReversalOf(now, entry.number, Today(state), reason);
        if (!reversal) return reversal.failure();
        // Where, by whom and at what time the reversal was made; its date was given to ReversalOf
        // above.
        reversal->workstation = platform::WorkstationName();
        reversal->user = platform::UserName();
        reversal->madeAt = state.clock.now();
        return records::LedgerChange{{*reversal}, {}};
      });
  if (!made)
    services::ShowProblem(state.ui,
                          services::BoxLines("Nothing was reversed: " + made.message() + "."));
}

void PrintStatement(services::AppState& state, const std::string& account,
                    const std::vector<ledger::Entry>& entries) {
  const platform::CalendarDate today = Today(state);
  // Offers the month so far: on 03/22/1996 that is 03/01/1996 through 03/22/1996. The dates go in
  // as digits only, since the picture holds the slashes.
  const auto typed = forms::AskInBox(
      state, " Statement of " + account + " ",
      {kit::PictureItem("~F~rom", 12, 2, "##/##/####"),
       kit::PictureItem("~T~hrough", 12, 3, "##/##/####")},
      {platform::DigitsText({today.year, today.month, 1}), platform::DigitsText(today)});
  if (!typed) return;
  const auto from = platform::DigitsDate((*typed)[0]);
  const auto through = platform::DigitsDate((*typed)[1]);
  // The two dates are tested before they are compared, as an optional without a date must not be
  // read. The same day twice is allowed and gives a statement of one day.
  if (!from || !through || *through < *from) {
    state.ui.bell();
    return services::ShowProblem(
        state.ui, services::BoxLines("The period needs two real dates, the first first."));
  }
  if (!printing::PrinterReadyCheck(state, false)) return;
  printing::SendPages(state, {pages::AccountStatement(state.provider, account,
                                                      ledger::StatementOf(entries, *from, *through),
                                                      *from, *through)});
}

// The title: the account's balance, and the deposit held apart when there is one.
std::string Title(const std::string& account, const std::vector<ledger::Entry>& entries) {
  std::string title =
      " Account " + account + ": balance " + ledger::AmountText(ledger::BalanceOf(entries));
  // A deposit held counts as a negative sum, so the sign is turned for showing: -50.00 reads as
  // "deposit 50.00". A zero adds nothing to the title.
  if (const ledger::Money held = -ledger::DepositOf(entries); held != ledger::Money())
    title += ", deposit " + ledger::AmountText(held);
  return title + " ";
}

// Applies the deposit held (all of it, or the part typed) to the balance, an entry of its
// own dated today.
void ApplyDeposit(services::AppState& state, const Payer& payer,
                  const std::vector<ledger::Entry>& entries) {
  const ledger::Money held = -ledger::DepositOf(entries);
  if (held <= ledger::Money()) {
    state.ui.bell();
    return services::ShowProblem(state.ui,
                                 services::BoxLines("The account holds no deposit to apply."));
  }
  kit::ItemSpec amount = kit::AmountItem("~A~mount", 12, 2, 7, 0, "What is applied of it");
  amount.noMinus = true;
  amount.eraseOnFirstKey = true;
  const auto typed = forms::AskInBox(state, " Apply the deposit of " + payer.account + " ",
                                     {amount}, {ledger::AmountText(held)});
  if (!typed) return;
  // Text that is no amount, and zero, are refused here. Whether the deposit covers the amount is
  // left to the change below, which alone sees the deposit as it is then.
  const auto applied = ledger::ParseAmount((*typed)[0]);
  if (!applied || *applied <= ledger::Money()) {
    state.ui.bell();
    return services::ShowProblem(state.ui, services::BoxLines("The amount must be more than 0."));
  }
  const auto made = services::ChangeKeepingOwed(
      state, [&](const ledger::Ledger& now) -> platform::Outcome<records::LedgerChange> {
        // Decided on the deposit as it is now: another workstation may have applied it.
        const ledger::Money holds =
            -ledger::DepositOf(ledger::EntriesOfAccount(now, payer.account));
        // With 100.00 on the screen and 60.00 applied elsewhere since, 40.00 is left: 100.00 typed
        // is refused, while 40.00 or less goes through.
        if (*applied > holds)
          return platform::Failure{"the account holds a deposit of " + ledger::AmountText(holds)};
        ledger::Entry entry;
        entry.date = Today(state);
        entry.kind = ledger::EntryKind::DepositApplied;
        entry.child = payer.child;
        // The entry carries either the child or the account's name, never both: the name is filled
        // in only when no child was picked.
        entry.account = payer.child.empty() ? payer.account : std::string();
        entry.text = "Deposit applied";
        // Written with the sign turned, as the amount typed is above zero: 40.00 applied is an
        // entry of -40.00.
        entry.amount = -*applied;
        services::MarkMade(state, entry);
        return records::LedgerChange{{entry}, {}};
      });
  if (!made)
    services::ShowProblem(state.ui,
                          services::BoxLines("Nothing was applied: " + made.message() + "."));
}

// The subsidies of the child chosen, or of a child of the family chosen on a list.
void Subsidies(services::AppState& state, const ledger::Ledger& ledger, const Payer& payer) {
  if (!payer.child.empty()) return RunSubsidies(state, payer.child);
  const ledger::Family* family = ledger::FamilyNamed(ledger.families, payer.account);
  // An account that is no family gives null, and a family may have no children; either way there
  // would be nothing to list, and the index used below needs at least one child.
  if (family == nullptr || family->children.empty()) {
    state.ui.bell();
    return services::ShowProblem(
        state.ui, services::BoxLines("A subsidy pays a part of a child's tuition: choose the "
                                     "child, or its family."));
  }
  kit::PickListSpec list;
  list.window.frame = {20, 6, 60, 18};
  list.window.borderStyle = 2;
  list.window.title = " Subsidies of ";
  list.window.closeMark = true;
  list.itemWidth = 39;
  const std::size_t at = kit::RunPickList(state.ui, list, family->children);
  const int key = state.ui.lastKey();
  if (key == kit::key::Esc || key == kit::key::CloseClick) return;
  RunSubsidies(state, family->children[at]);
}

}  // namespace

void RunAccount(services::AppState& state) {
  auto ledger = StartedLedger(state);
  if (!ledger) return;
  const auto payer = ChoosePayer(state, *ledger, " The account of ");
  if (!payer) return;
  std::size_t start = std::string::npos;
  for (;;) {
    std::map<std::uint32_t, std::uint32_t> reversedBy;
    const std::vector<ledger::Entry> entries = ledger::EntriesOfAccount(*ledger, payer->account);
    // Keyed by the number of the entry reversed, so that Lines can tell at once whether an entry
    // has a reversal, wherever that stands in the account.
    for (const ledger::Entry& e : entries)
      if (e.kind == ledger::EntryKind::Reversal) reversedBy[e.reverses] = e.number;
    // Each balance line points to its entry, so the entries must stay alive and unchanged while
    // the list and the helpers below use these lines.
    const auto listed = ledger::RunningBalance(entries);
    const std::vector<std::string> lines = Lines(listed, reversedBy);
    kit::PickListSpec list;
    list.window.frame = {2, 4, 79, 23};
    list.window.borderStyle = 2;
    list.window.title = Title(payer->account, entries);
    list.window.closeMark = true;
    list.window.shadow = false;
    list.itemWidth = 76;
    // The function keys must be named to the list, or it would not end on them and the branches
    // below would not be reached.
    list.alsoEndsOn = kit::key::F8;
    list.orEndsOn = kit::key::F9;
    list.endsOnToo = {kit::key::F6, kit::key::F7};
    // The first time, the bar starts on the newest entry: of 40 lines, on index 39. Later turns
    // start where the bar was left, so that it stays in place after a reversal.
    list.start = start == std::string::npos && !lines.empty() ? lines.size() - 1 : start;
    DrawHeading(state);
    const std::size_t at = kit::RunPickList(state.ui, list, lines);
    start = at;
    const int key = state.ui.lastKey();
    if (key == kit::key::F9) {
      PrintStatement(state, payer->account, entries);
    } else if (key == kit::key::F8 && at < listed.size()) {
      Reverse(state, *listed[at].entry);
    } else if (key == kit::key::F7) {
      ApplyDeposit(state, *payer, entries);
    } else if (key == kit::key::F6) {
      Subsidies(state, *ledger, *payer);
    } else if (key != kit::key::F8) {
      // Any key other than the four leaves the screen. F8 without an entry under the bar is kept
      // out of this branch, so it only goes round again.
      return;
    }
    // Read after every action, even a print, so changes made at other workstations show up too. If
    // the reading fails, the screen closes rather than going on with the old ledger.
    auto again = state.keeper->ledger(state).read();
    if (!again) return services::ShowProblem(state.ui, services::BoxLines(again.message()));
    ledger = std::move(*again);
  }
}

}  // namespace billing
