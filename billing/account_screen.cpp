// Billing, Account: a family's or a child's entries with the running balance, newest last,
// reversed entries and their reversals marked; F8 reverses the highlighted entry with a
// reason, F9 prints the account's statement for a period.
#include <map>

#include "billing/account_choice.h"
#include "billing/accounts_screens.h"
#include "billing/invoice.h"
#include "kit/keys.h"
#include "kit/pick_list.h"
#include "kit/window.h"
#include "ledger/balance.h"
#include "ledger/reversal.h"
#include "ledger/statement.h"
#include "pages/account_pages.h"
#include "printing/print_job.h"
#include "printing/printing.h"
#include "services/colours.h"
#include "services/services.h"

namespace billing {

namespace {

constexpr std::string_view kListTitle = " Account of ";
constexpr std::string_view kHeading =
    "Entry Date       Kind     Text                      Amount   Balance Rev.";
constexpr std::string_view kKeyHint =
    " F8 reverses the entry   F9 prints a statement   Esc leaves ";
constexpr std::string_view kReasonTitle = " REVERSE ENTRY ";
constexpr std::string_view kReasonKeys = "F10 reverses it   Esc leaves";
constexpr std::string_view kNoReason = "The reason for the reversal";
constexpr std::string_view kPeriodTitle = " STATEMENT ";
constexpr std::string_view kPeriodKeys = "F10 prints   Esc leaves";
constexpr std::string_view kBadPeriod = "Through must not be before From";

std::string Trimmed(const std::string& text) {
  const auto end = text.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

struct AccountLines {
  std::vector<std::string> texts;
  std::vector<std::uint32_t> numbers;  // the entry of each line
};

AccountLines LinesOf(const std::vector<ledger::Entry>& entries) {
  std::map<std::uint32_t, std::uint32_t> reversedBy;
  for (const ledger::Entry& e : entries)
    if (e.reverses != 0) reversedBy[e.reverses] = e.number;
  AccountLines lines;
  for (const ledger::BalanceLine& line : ledger::RunningBalance(entries)) {
    const ledger::Entry& e = *line.entry;
    std::string mark;
    if (e.reverses != 0) mark = "of " + std::to_string(e.reverses);
    if (const auto by = reversedBy.find(e.number); by != reversedBy.end())
      mark = "by " + std::to_string(by->second);
    std::string text = e.text;
    if (e.receipt != 0) text = ledger::ReceiptText(e.receipt) + " " + text;
    const std::string number = std::to_string(e.number);
    lines.texts.push_back(std::string(number.size() < 5 ? 5 - number.size() : 0, ' ') + number +
                          " " + UsDate(e.date) + " " +
                          Column(std::string(ledger::KindName(e.kind)), 8) + " " +
                          Column(text, 22) + AmountColumn(e.amount, 10) +
                          AmountColumn(line.balance, 10) + " " + Column(mark, 7));
    lines.numbers.push_back(e.number);
  }
  return lines;
}

void DrawHeading(services::AppState& state) {
  kit::Screen& screen = state.ui.screen();
  const std::uint8_t hint = services::Attr(state.ui, services::Role::KeyHint);
  screen.fill({1, 2, kit::kColumns, 3}, ' ', services::Attr(state.ui, services::Role::WorkArea));
  screen.write(4, 3, kHeading, hint);
  screen.write(1 + (kit::kColumns - static_cast<int>(kKeyHint.size())) / 2, 24, kKeyHint, hint);
}

kit::PickListSpec EntryList(const std::string& account, std::size_t count) {
  kit::PickListSpec list;
  list.window.frame = {2, 4, 79, 23};
  list.window.borderStyle = 2;
  list.window.title = " " + account + " ";
  list.window.closeMark = true;
  list.window.shadow = false;
  list.itemWidth = 76;
  list.moreEndKeys = {kit::key::F8, kit::key::F9};
  list.start = count == 0 ? 0 : count - 1;
  return list;
}

// A small window with the form `items` and a line of keys under it; the form's values
// when it was left with F10 and `check` found nothing to refuse.
std::optional<std::vector<std::string>> AskInWindow(
    services::AppState& state, std::string_view title, std::string_view keys,
    std::vector<kit::ItemSpec> items, const std::vector<std::string>& values,
    const std::function<std::optional<std::pair<std::size_t, std::string_view>>(const kit::Form&)>&
        check) {
  kit::WindowSpec layout;
  layout.frame = {12, 9, 68, 15};
  layout.borderStyle = 2;
  layout.title = std::string(title);
  const kit::Window window(state.ui, layout);
  state.ui.screen().write(layout.frame.left + 3, layout.frame.top + 5, keys, layout.interiorAttr);
  kit::FormOptions options;
  options.originCol = layout.frame.left;
  options.originRow = layout.frame.top;
  kit::Form form(state.ui, std::move(items), options);
  for (std::size_t k = 0; k < values.size(); ++k) form.setValue(k, values[k]);
  for (std::size_t start = 0;;) {
    if (form.run(start) != kit::Finished) return std::nullopt;
    const auto refusal = check(form);
    if (!refusal) break;
    services::AlertBeep(state.ui);
    WriteBottomLine(state.ui, refusal->second);
    start = refusal->first;
  }
  std::vector<std::string> typed;
  for (std::size_t k = 0; k < form.size(); ++k) typed.push_back(form.value(k));
  return typed;
}

void Reverse(services::AppState& state, const std::string& account, std::uint32_t number) {
  const auto typed = AskInWindow(
      state, kReasonTitle, kReasonKeys,
      {kit::TextItem("Reason : ", 12, 2, 40, 0,
                     "Why entry " + std::to_string(number) + " is reversed")},
      {}, [](const kit::Form& form) -> std::optional<std::pair<std::size_t, std::string_view>> {
        if (Trimmed(form.value(0)).empty()) return std::pair{std::size_t{0}, kNoReason};
        return std::nullopt;
      });
  if (!typed) return;
  const std::string reason = Trimmed(typed->at(0));
  AppendEntries(state, account, [&](const ledger::Ledger& now) {
    auto reversal = ledger::ReversalOf(now.entries, number, Today(state), reason);
    if (!reversal) return platform::Outcome<std::vector<ledger::Entry>>(reversal.failure());
    return platform::Outcome<std::vector<ledger::Entry>>(std::vector{*reversal});
  });
}

void PrintStatement(services::AppState& state, const std::string& account) {
  const platform::CalendarDate today = Today(state);
  const auto typed = AskInWindow(
      state, kPeriodTitle, kPeriodKeys, {DateItem("From : ", 12, 2), DateItem("Through : ", 12, 3)},
      {platform::DigitsText({today.year, today.month, 1}), platform::DigitsText(today)},
      [](const kit::Form& form) -> std::optional<std::pair<std::size_t, std::string_view>> {
        const auto from = platform::DigitsDate(form.value(0));
        const auto through = platform::DigitsDate(form.value(1));
        if (!from) return std::pair{std::size_t{0}, std::string_view("A real date")};
        if (!through) return std::pair{std::size_t{1}, std::string_view("A real date")};
        if (*through < *from) return std::pair{std::size_t{1}, kBadPeriod};
        return std::nullopt;
      });
  if (!typed) return;
  const auto ledger = StartedLedger(state);
  if (!ledger) return;
  const platform::CalendarDate from = *platform::DigitsDate(typed->at(0));
  const platform::CalendarDate through = *platform::DigitsDate(typed->at(1));
  const std::vector<ledger::Entry> entries = EntriesOf(*ledger, account);
  const ledger::Statement statement = ledger::StatementOf(entries, from, through);
  if (!printing::PrinterReadyCheck(state, false)) return;
  printing::SendPages(state,
                      {pages::AccountStatement(state.provider, account, statement, from, through)});
}

}  // namespace

void RunAccount(services::AppState& state) {
  const auto first = StartedLedger(state);
  if (!first) return;
  const auto account = ChooseAccount(state, *first, std::string(kListTitle));
  if (!account) return;
  for (;;) {
    const auto ledger = StartedLedger(state);
    if (!ledger) return;
    const AccountLines lines = LinesOf(EntriesOf(*ledger, account->name));
    DrawHeading(state);
    const std::size_t at =
        kit::RunPickList(state.ui, EntryList(account->name, lines.texts.size()), lines.texts);
    const int key = state.ui.lastKey();
    if (key == kit::key::F9) {
      PrintStatement(state, account->name);
    } else if (key == kit::key::F8 && !lines.numbers.empty()) {
      Reverse(state, account->name, lines.numbers[at]);
    } else if (key != kit::key::F8) {
      return;
    }
  }
}

}  // namespace billing
