/*
 * Works out the charges of a period, lets the user change them, posts them and prints the
 * invoices. RunBillRun gathers the roster and the attendance once, and WorkedOut makes the run
 * from them and a ledger. The user's changes are kept apart from that run, in a RunReview, and
 * Reviewed lays them over it for each showing and again when posting. Post works the run out anew
 * on the ledger it is handed, so the changes survive while the charges follow the ledger. Printing
 * comes after the posting and cannot undo it.
 */
#include <string>
#include <vector>

#include "billing/billing.h"
#include "billing/payer_choice.h"
#include "billing/run_gathering.h"
#include "billing/run_review.h"
#include "forms/ask_box.h"
#include "kit/form.h"
#include "kit/keys.h"
#include "kit/pick_list.h"
#include "ledger/ageing.h"
#include "ledger/calendar_days.h"
#include "ledger/run_invoice.h"
#include "pages/family_invoice.h"
#include "printing/print_job.h"
#include "printing/printing.h"
#include "records/bill_run_inputs.h"
#include "services/accounts.h"
#include "services/colours.h"
#include "services/services.h"

namespace billing {

namespace {

constexpr std::string_view kKeyHint =
    " Enter types over   F6 leaves a child out or in   F10 posts   Esc leaves ";
constexpr std::size_t kSummaryWidth = 78;
// A run covers at most a year and a week, as xfer4's does.
constexpr int kLongestRunDays = 371;

struct Period {
  ledger::CalendarDate from, through;
};

platform::CalendarDate Today(services::AppState& state) {
  const platform::DateTime now = state.clock.now();
  return {now.year, now.month, now.day};
}

// The period asked for, this week's Monday to Friday offered; none when left with Esc.
std::optional<Period> AskPeriod(services::AppState& state) {
  // On Wednesday 03/20/1996 this is 03/18/1996, and four days later, the last day offered, is
  // Friday 03/22/1996.
  const ledger::CalendarDate monday = ledger::MondayOf(Today(state));
  for (;;) {
    kit::ItemSpec fromItem =
        kit::PictureItem("~F~rom", 12, 2, "##/##/####", 0, "The first day billed");
    kit::ItemSpec throughItem =
        kit::PictureItem("~T~hrough", 12, 3, "##/##/####", 0, "The last day billed");
    // The dates offered are replaced whole by a date typed.
    fromItem.eraseOnFirstKey = throughItem.eraseOnFirstKey = true;
    const auto typed = forms::AskInBox(
        state, " Billing run ", {fromItem, throughItem},
        {platform::DigitsText(monday), platform::DigitsText(ledger::DaysAfter(monday, 4))});
    if (!typed) return std::nullopt;
    const auto from = platform::DigitsDate((*typed)[0]);
    const auto through = platform::DigitsDate((*typed)[1]);
    // Holds for dates that are missing, not real or in the wrong order; it is replaced below only
    // when both dates are good but too far apart.
    std::string problem = "The period needs two real dates, the first first.";
    if (from && through && !(*through < *from)) {
      // With both end days billed, dates 370 days apart make a run of 371 days, which is why the
      // limit itself is not allowed here.
      if (ledger::DaysBetween(*from, *through) < kLongestRunDays) return Period{*from, *through};
      problem = "A run covers at most " + std::to_string(kLongestRunDays) + " days.";
    }
    // The loop then asks again, with this week offered anew and not the dates just typed.
    state.ui.bell();
    services::ShowProblem(state.ui, services::BoxLines(problem));
  }
}

// Each record passes through the shared state.currentChild and is copied from there before the
// next fetch overwrites it. An empty roster leaves the current child as it was.
std::vector<records::ChildRecord> RosterChildren(services::AppState& state) {
  std::vector<records::ChildRecord> children;
  // The walk through the roster leaves its last child current, as every walk does.
  for (std::uint32_t i = 1; i <= state.roster.count(); ++i) {
    state.roster.goTo(i);
    state.roster.fetchCurrent(state.currentChild);
    children.push_back(state.currentChild);
  }
  return children;
}

// What the run is worked out from, read once: the ledger it is worked out on is read
// again as the run is posted.
struct Gathered {
  Period period;
  // The day of the gathering. Working the run out again later uses this same day, while Post takes
  // its own for the entries it writes.
  platform::CalendarDate today;
  std::vector<records::ChildRecord> roster;
  // All visits read, not only those of the period; the period's ends are passed along with them in
  // WorkedOut.
  std::vector<records::Visit> visits;
};

platform::Outcome<Gathered> Gather(services::AppState& state, const Period& period) {
  // Read before the roster is walked, so a failure here leaves the current child untouched.
  auto visits = state.keeper->attendance(state).read();
  if (!visits) return visits.failure();
  return Gathered{period, Today(state), RosterChildren(state), std::move(visits->visits)};
}

// Everything but the ledger comes from what was gathered, so two calls can differ only by what the
// ledger holds. That lets the run be worked out for the screen, at the posting, and after a
// posting that failed.
ledger::BillRun WorkedOut(const Gathered& gathered, const ledger::Ledger& ledger) {
  return ledger::WorkOutRun(
      records::RunInputsOf(gathered.roster, gathered.visits, ledger, gathered.period.from,
                           gathered.period.through, gathered.today),
      ledger.entries);
}

// The total comes from the run as reviewed, so it follows the user's changes; the open and flagged
// visits come from the run as worked out, which the review does not touch.
void DrawSummary(services::AppState& state, const ledger::BillRun& reviewed,
                 const ledger::BillRun& worked, const std::vector<std::string>& notBilled) {
  kit::Screen& screen = state.ui.screen();
  const std::uint8_t area = services::Attr(state.ui, services::Role::WorkArea);
  const std::uint8_t hint = services::Attr(state.ui, services::Role::KeyHint);
  screen.fill({1, 2, kit::kColumns, 3}, ' ', area);
  // The list's frame takes rows 4 to 19. The rows below it are cleared each time, or a longer text
  // from the turn before would show behind a shorter one.
  screen.fill({1, 20, kit::kColumns, 24}, ' ', area);
  screen.write(3, 3, ReviewHeading(), hint);
  std::string total = "Total " + ledger::AmountText(reviewed.total);
  if (reviewed.postedAlready) total = "Posted already   " + total;
  // Right-aligned to end in column 66: a text of 12 characters starts at 67 - 12 = 55.
  screen.write(67 - static_cast<int>(total.size()), 20, total, hint);
  int row = 21;
  for (const std::string& text :
       {LeftOutText("Open, not billed:", worked.open, kSummaryWidth),
        LeftOutText("Flagged, not billed:", worked.flagged, kSummaryWidth)}) {
    // An empty text takes no row, so the next one moves up. At most two are written here, which
    // leaves row 23 free for the children without a rate.
    if (!text.empty()) screen.write(2, row++, text, hint);
  }
  if (!notBilled.empty() && row <= 23) {
    std::string text = "No HOURLY or WEEKLY rate:";
    for (std::size_t k = 0; k < notBilled.size(); ++k) text += (k == 0 ? " " : ", ") + notBilled[k];
    // Cut to 75 characters and three dots, 78 in all, so that the reader sees that names are
    // missing.
    if (text.size() > kSummaryWidth) text = text.substr(0, kSummaryWidth - 3) + "...";
    screen.write(2, row, text, hint);
  }
  screen.write(1 + (kit::kColumns - static_cast<int>(kKeyHint.size())) / 2, 24, kKeyHint, hint);
}

// The amount of a line typed over; the worked-out one typed again takes the typing back.
void TypeOver(services::AppState& state, const ledger::RunLine& line, RunReview& review) {
  // Refused before the box opens: the entry is in the ledger already, and an amount in the review
  // would not change it.
  if (line.state == ledger::LineState::Posted) {
    state.ui.bell();
    return services::ShowProblem(
        state.ui, services::BoxLines("This charge is posted already. Reverse it on the "
                                     "account to change it."));
  }
  const LineKey key = KeyOf(line);
  // An amount typed earlier is offered again in place of the worked-out one, so that reopening the
  // box does not lose it.
  const auto typed = review.typed.find(key);
  kit::ItemSpec amount = kit::AmountItem("~A~mount", 12, 2, 7, 0, "What the charge bills");
  amount.eraseOnFirstKey = true;
  const auto asked = forms::AskInBox(
      state, " " + line.text + " ", {amount},
      {ledger::AmountText(typed == review.typed.end() ? line.amount : typed->second)});
  if (!asked) return;
  // An emptied field is read as 0, not refused as no amount.
  const auto money = ledger::ParseAmount((*asked)[0].empty() ? "0" : (*asked)[0]);
  if (!money) {
    state.ui.bell();
    return services::ShowProblem(state.ui, services::BoxLines("That is no amount."));
  }
  // Compared with the line as worked out, so the caller must pass that line and not the reviewed
  // one. With 45.00 worked out, typing 30.00 is kept in the review, and typing 45.00 later removes
  // it.
  if (*money == line.amount)
    review.typed.erase(key);
  else
    review.typed[key] = *money;
}

// Posts the run as reviewed, worked out again on the ledger as it stands then: the entries
// written, or why none were.
platform::Outcome<std::vector<ledger::Entry>> Post(services::AppState& state,
                                                   const Gathered& gathered,
                                                   const RunReview& review) {
  const ledger::CalendarDate today = Today(state);
  return services::ChangeKeepingOwed(
      state, [&](const ledger::Ledger& now) -> platform::Outcome<records::LedgerChange> {
        // The review finds its lines by key and its children by name, not by place in the list, so
        // it can be laid over a run worked out anew.
        const ledger::BillRun run = Reviewed(WorkedOut(gathered, now), review);
        // Asked before the test for changes, so that a run posted twice is told apart from one
        // that has nothing in it.
        if (run.postedAlready)
          return platform::Failure{"this run was posted already; posting it again adds nothing"};
        if (!run.hasChanges()) return platform::Failure{"the run holds no charge to post"};
        auto entries = ledger::RunEntries(run, now, today);
        if (!entries) return entries.failure();
        for (ledger::Entry& entry : *entries) services::MarkMade(state, entry);
        return records::LedgerChange{std::move(*entries), {}};
      });
}

// One invoice for each account the run posted to, on the report printer; the bottom line
// says when they were not printed (the run is posted all the same).
void PrintInvoices(services::AppState& state, const Period& period,
                   const std::vector<ledger::Entry>& posted) {
  // Read again after the posting, so that the invoices are made from a ledger that has the new
  // entries; the entries posted are passed along to RunInvoices.
  const auto after = state.keeper->ledger(state).read();
  if (!after) {
    // Added to the end of the note, so the caller must have set the note before calling this.
    state.afterwardsNote += ", invoices not printed";
    return services::ShowProblem(state.ui, services::BoxLines(after.message()));
  }
  pages::Pages invoices;
  for (const ledger::RunInvoice& invoice : ledger::RunInvoices(*after, posted))
    invoices.push_back(
        pages::FamilyInvoice(state.provider, invoice, Today(state), period.from, period.through));
  if (invoices.empty()) return;
  // The pages are sent only if the printer check passes; failing either way adds the same words to
  // the note.
  if (!printing::PrinterReadyCheck(state, false) || !printing::SendPages(state, invoices))
    state.afterwardsNote += ", invoices not printed";
}

}  // namespace

void RunBillRun(services::AppState& state) {
  auto ledger = StartedLedger(state);
  if (!ledger) return;
  const auto period = AskPeriod(state);
  if (!period) return;
  const auto gathered = Gather(state, *period);
  if (!gathered) return services::ShowProblem(state.ui, services::BoxLines(gathered.message()));
  // Not const, as it is replaced when a posting fails and the ledger has changed meanwhile.
  ledger::BillRun worked = WorkedOut(*gathered, *ledger);
  const std::vector<std::string> notBilled = NotBilled(gathered->roster);
  RunReview review;
  std::size_t at = 0;
  for (;;) {
    // Made anew on each turn, so the total drawn takes in whatever the last key changed in the
    // review.
    const ledger::BillRun reviewed = Reviewed(worked, review);
    services::DrawFrame(state.ui);
    DrawSummary(state, reviewed, worked, notBilled);
    kit::PickListSpec list;
    list.window.frame = {2, 4, 79, 19};
    list.window.borderStyle = 2;
    list.window.title =
        " Billing run " + DateShown(period->from) + " to " + DateShown(period->through) + " ";
    list.window.closeMark = true;
    list.window.shadow = false;
    list.itemWidth = 76;
    list.alsoEndsOn = kit::key::F6;
    list.start = at;
    // The lines are built from the worked-out run, so the index returned is one into its lines;
    // the bar's place is kept for the next turn.
    at = kit::RunPickList(state.ui, list, ReviewLines(worked, review));
    const int key = state.ui.lastKey();
    if (key == kit::key::Esc || key == kit::key::CloseClick) return;
    // The list can return an index with no charge behind it, as when the period has none. Enter
    // and F10 then say so and leave, while F6 just shows the list again.
    if (at >= worked.lines.size()) {
      if (key == kit::key::F10 || key == kit::key::Enter) {
        state.ui.bell();
        return services::ShowProblem(state.ui,
                                     services::BoxLines("The period holds no charge to post."));
      }
      continue;
    }
    const ledger::RunLine& line = worked.lines[at];
    if (key == kit::key::F6) {
      // A switch: erase returns 0 when the child was not left out, and the child is then put in.
      // It goes by child, so all of the child's lines are left out or taken back together.
      if (!review.leftOut.erase(line.child)) review.leftOut.insert(line.child);
    } else if (key == kit::key::Enter) {
      TypeOver(state, line, review);
    } else if (key == kit::key::F10) {
      const auto posted = Post(state, *gathered, review);
      if (!posted) {
        state.ui.bell();
        services::ShowProblem(state.ui,
                              services::BoxLines("Nothing was posted: " + posted.message() + "."));
        // Another workstation may have posted meanwhile: the list shows the ledger as it is.
        if (auto again = state.keeper->ledger(state).read()) worked = WorkedOut(*gathered, *again);
        // Back to the list with the review untouched: the amounts typed and the children left out
        // still apply to the run worked out again.
        continue;
      }
      // Set before the invoices are printed, because PrintInvoices adds to this note when they
      // fail.
      state.afterwardsNote = "Billing run " + DateShown(period->from) + " to " +
                             DateShown(period->through) +
                             " posted: " + std::to_string(posted->size()) + " entries, total " +
                             ledger::AmountText(reviewed.total);
      PrintInvoices(state, *period, *posted);
      return;
    }
  }
}

}  // namespace billing
