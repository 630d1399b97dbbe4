// A billing run: for every current child the charges of a period, worked out from its rate
// and its visits, with the payers' parts, the sibling discounts and the late pick-up fees,
// weighed against what the ledger holds posted already. Values in, values out.
//
// A period is billed week by week (Monday to Sunday): a weekly child its rate for each week
// the period touches, an hourly child the minutes of its closed visits on the period's days
// of the week. A child, kind and span of days has at most one live charge: a run posted
// again adds nothing, and one whose worked-out value changed (a visit corrected) reverses
// the posted charge, its discount and its payers' parts, and posts them anew.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/account.h"
#include "ledger/billing.h"
#include "ledger/decimal.h"
#include "ledger/entry.h"
#include "platform/outcome.h"

namespace ledger {

struct RunChild {
  std::string name;     // as the child's record holds it
  std::string account;  // the family's name, or the child's own for a child alone
  int familyOrder = 0;  // 0 for the family's first child (or a child alone)
  bool hourly = false;  // by the hour, or by the week
  Decimal rate;         // a week's or an hour's
};

enum class VisitState : std::uint8_t {
  Closed,   // counts
  Open,     // not signed out
  Flagged,  // waits for the office's look
  Voided,   // signed in by mistake
};

// A visit as the run sees it: its sign-in and, once closed, its sign-out, each a day and a
// minute of that day (0 .. 1439).
struct RunVisit {
  std::string child;
  CalendarDate inDate;
  int inMinute = 0;
  CalendarDate outDate;  // meaningful only for a visit closed or flagged
  int outMinute = 0;
  VisitState state = VisitState::Closed;
};

struct RunInputs {
  CalendarDate from, through;
  std::vector<RunChild> children;  // the current children, in the order to list them
  std::vector<RunVisit> visits;    // any visits; those of the period's children count
  BillingSetup setup;
};

enum class LineState : std::uint8_t {
  New,      // to be posted
  Posted,   // posted already, as worked out now
  Changed,  // to be posted in place of a posted charge whose value changed
};
// "posted", "changed"; empty for a line to be posted.
std::string_view LineStateName(LineState state);

struct RunLine {
  std::string account;  // the family's, the child's own, or the payer's
  std::string child;
  ChargeKind kind = ChargeKind::Tuition;
  std::string text;  // at most kRunTextWidth characters
  Money amount;
  Billed billed;
  LineState state = LineState::New;
};

inline constexpr std::size_t kRunTextWidth = 40;

struct LeftOutVisit {
  std::string child;
  CalendarDate date;  // signed in
  bool operator==(const LeftOutVisit&) const = default;
};

struct BillRun {
  std::vector<RunLine> lines;  // every charge of the run as it stands now
  Money total;                 // the sum of the lines
  std::vector<LeftOutVisit> open;
  std::vector<LeftOutVisit> flagged;
  std::vector<Entry> toReverse;  // posted charges the new lines take the place of
  // Every line of the run is posted already and nothing is to be reversed.
  bool postedAlready = false;
  bool hasChanges() const;
};

BillRun WorkOutRun(const RunInputs& inputs, std::span<const Entry> entries);

// The run as reviewed before it is posted. LeaveOut drops the child's lines and the
// reversals of its posted charges; TypeOver gives a line not posted yet the amount typed,
// recorded as typed over with its worked-out value beside it (false for a line posted
// already, which is reversed instead).
void LeaveOut(BillRun& run, std::string_view child);
bool TypeOver(BillRun& run, std::size_t line, Money amount);

// The entries that post the run dated `date`: the reversals of `toReverse` first, then the
// lines not posted yet, in the order listed; a Failure when a reversal cannot be made.
platform::Outcome<std::vector<Entry>> RunEntries(const BillRun& run, const Ledger& ledger,
                                                 const CalendarDate& date);

// "Mar 25-31", "Feb 26-Mar 3", "Mar 4": the days a charge bills, as its text shows them.
std::string SpanText(const CalendarDate& from, const CalendarDate& through);

}  // namespace ledger
