/*
 * Turns a subsidy into its line of text, and typed fields into a subsidy. The fields are checked
 * in a fixed order, per, amount, from and through, and the first one that fails gives the message.
 * Per comes first because it decides how the amount is limited and where it is kept.
 */
#include "billing/subsidy_fields.h"

#include <algorithm>
#include <cctype>

#include "billing/payer_choice.h"
#include "ledger/money.h"

namespace billing {

namespace {

// The character is taken as unsigned because std::tolower is undefined for negative values other
// than EOF, which a plain char may hold.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Cuts spaces at both ends, so a word typed further along its field is still recognised.
std::string Trimmed(const std::string& text) {
  const std::size_t begin = text.find_first_not_of(' ');
  if (begin == std::string::npos) return {};
  return text.substr(begin, text.find_last_not_of(' ') + 1 - begin);
}

}  // namespace

std::string SubsidyText(const ledger::Subsidy& subsidy) {
  std::string text = subsidy.payer + "  ";
  switch (subsidy.per) {
    case ledger::SubsidyPer::Week:
      text += ledger::AmountText(subsidy.amount) + " a week";
      break;
    case ledger::SubsidyPer::Hour:
      text += ledger::AmountText(subsidy.amount) + " an hour";
      break;
    case ledger::SubsidyPer::Percent:
      // The percent is held in hundredths, which lets the money formatter write it: 5000 gives
      // "50.00".
      text += ledger::AmountText(ledger::Money::Cents(subsidy.percent)) + " % of tuition";
      break;
  }
  text += "  from " + DateShown(subsidy.from);
  if (subsidy.through) text += " through " + DateShown(*subsidy.through);
  return text;
}

platform::Outcome<ledger::Subsidy> SubsidyOfFields(const std::string& child,
                                                   const std::string& payer,
                                                   const SubsidyFields& fields) {
  ledger::Subsidy subsidy;
  subsidy.child = child;
  subsidy.payer = payer;
  const std::string per = Lower(Trimmed(fields.per));
  if (per == "week")
    subsidy.per = ledger::SubsidyPer::Week;
  else if (per == "hour")
    subsidy.per = ledger::SubsidyPer::Hour;
  else if (per == "percent")
    subsidy.per = ledger::SubsidyPer::Percent;
  else
    return platform::Failure{"A subsidy is per week, hour or percent."};
  const auto amount = ledger::ParseAmount(Trimmed(fields.amount));
  if (!amount || *amount <= ledger::Money())
    return platform::Failure{"The amount must be more than 0."};
  // The percent is parsed as if it were money, so 100.00 is 10000 cents and 33.50 is kept as 3350.
  // The bounds checked before the cast keep it within 1 to 10000. `amount` itself stays at its
  // default for a percent.
  if (subsidy.per == ledger::SubsidyPer::Percent) {
    if (*amount > ledger::Money::Cents(10000))
      return platform::Failure{"A percent is at most 100."};
    // The percent with two decimals, kept in hundredths of a percent.
    subsidy.percent = static_cast<std::uint32_t>(amount->cents());
  } else {
    subsidy.amount = *amount;
  }
  const auto from = platform::DigitsDate(fields.from);
  if (!from) return platform::Failure{"The first day is no real date."};
  subsidy.from = *from;
  // A blank field leaves `through` unset, meaning no end. A last day equal to the first is
  // accepted and gives a subsidy of one day.
  if (!Trimmed(fields.through).empty()) {
    const auto through = platform::DigitsDate(fields.through);
    if (!through || *through < *from)
      return platform::Failure{"The last day is no real date on or after the first."};
    subsidy.through = *through;
  }
  return subsidy;
}

}  // namespace billing
