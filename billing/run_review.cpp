/*
 * Applies the office's changes to a billing run and lays the run out as text for review. KeyOf
 * ties the two together: typed amounts are stored under a line's key and found again by it, in the
 * run to be posted as well as in the list. The list is made from the run as worked out, not from
 * the result of Reviewed, so that left-out lines and replaced amounts can still be shown.
 */
#include "billing/run_review.h"

#include "billing/payer_choice.h"

namespace billing {

namespace {

// Cuts longer text as well as padding shorter text, so the columns after it stay in place.
std::string Fit(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// Text wider than the column is kept whole: an amount may push the note aside but loses no digits.
std::string Right(const std::string& text, std::size_t width) {
  return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

// The order decides which note wins: a left-out child hides a typed amount, and a posted line
// shows its state even when an amount was typed for it.
std::string NoteOf(const ledger::RunLine& line, const RunReview& review) {
  if (review.leftOut.contains(line.child)) return "left out";
  if (const auto typed = review.typed.find(KeyOf(line));
      typed != review.typed.end() && line.state != ledger::LineState::Posted)
    return "was " + ledger::AmountText(line.amount);
  return std::string(ledger::LineStateName(line.state));
}

// The widths of the review list's columns.
constexpr std::size_t kChild = 13, kKind = 8, kText = 30, kAmount = 10, kNote = 10;

}  // namespace

// The amount is not part of the key, so a typed amount still finds its line when the run is worked
// out again with another value.
LineKey KeyOf(const ledger::RunLine& line) {
  return {line.account,     line.child,          line.kind,
          line.billed.from, line.billed.through, line.billed.payerPart};
}

// Works on its own copy of the run. Typed keys that match no line have no effect.
ledger::BillRun Reviewed(ledger::BillRun run, const RunReview& review) {
  for (const std::string& child : review.leftOut) ledger::LeaveOut(run, child);
  for (std::size_t k = 0; k < run.lines.size(); ++k)
    if (const auto typed = review.typed.find(KeyOf(run.lines[k])); typed != review.typed.end())
      ledger::TypeOver(run, k, typed->second);
  return run;
}

// A row is 76 characters: columns of 13, 8, 30, 10 and 10 with five spaces between them.
// ReviewHeading uses the same widths and gaps and must change with it.
std::vector<std::string> ReviewLines(const ledger::BillRun& run, const RunReview& review) {
  std::vector<std::string> lines;
  for (const ledger::RunLine& line : run.lines) {
    const auto typed = review.typed.find(KeyOf(line));
    const bool typedOver = typed != review.typed.end() && line.state != ledger::LineState::Posted;
    const ledger::Money shown = typedOver ? typed->second : line.amount;
    lines.push_back(Fit(line.billed.payerPart ? line.account : line.child, kChild) + " " +
                    Fit(std::string(ledger::ChargeKindName(line.kind)), kKind) + " " +
                    Fit(line.text, kText) + " " + Right(ledger::AmountText(shown), kAmount) + "  " +
                    Fit(NoteOf(line, review), kNote));
  }
  return lines;
}

std::string ReviewHeading() {
  return Fit("Child", kChild) + " " + Fit("Kind", kKind) + " " + Fit("Text", kText) + " " +
         Right("Amount", kAmount) + "  " + Fit("Note", kNote);
}

// Needs a `width` of at least 3, the room for the dots. At a width of 40, a longer text keeps its
// first 37 characters.
std::string LeftOutText(const std::string& said, const std::vector<ledger::LeftOutVisit>& visits,
                        std::size_t width) {
  if (visits.empty()) return {};
  std::string text = said;
  for (std::size_t k = 0; k < visits.size(); ++k)
    text += (k == 0 ? " " : ", ") + visits[k].child + " " + DateShown(visits[k].date);
  if (text.size() > width) text = text.substr(0, width - 3) + "...";
  return text;
}

}  // namespace billing
