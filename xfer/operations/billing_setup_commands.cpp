// The billing setup from the shell: the payers, the children's subsidies and the settings of
// the fees. Each change is one change of the setup through the accounts' seam, decided on the
// setup as it is then.
#include <string>
#include <vector>

#include "ledger/billing_setup.h"
#include "records/child_names.h"
#include "records/ledger_record.h"
#include "xfer/base/failure.h"
#include "xfer/base/usage.h"
#include "xfer/formats/field_text.h"
#include "xfer/operations/accounts.h"

namespace xfer {

namespace {

// Meant for 0 to 99: 7 gives "07" and 18 gives "18".
std::string Two(int n) {
  return (n < 10 ? "0" : "") + std::to_string(n);
}

// The reverse of TypedClock: 1080 minutes give "18:00" and 545 give "09:05".
std::string ClockText(int minutes) {
  return Two(minutes / 60) + ":" + Two(minutes % 60);
}

// Hundredths of a percent as "10.50".
std::string PercentText(std::uint32_t hundredths) {
  // Hundredths of a percent have two decimals just as cents do, so the text of an amount serves:
  // 1050 is written as 10.50.
  return ledger::AmountText(ledger::Money::Cents(hundredths));
}

// A percent from 0 to 100 with at most two decimals, in hundredths; a usage failure otherwise.
std::uint32_t TypedPercent(const Invocation& run, std::string_view typed, std::string_view option) {
  // The amount parser is used for its two decimals: "12.50" is read as 1250 cents, which are 1250
  // hundredths of a percent. The upper limit of 10000 is therefore 100 percent.
  const auto amount = ledger::ParseAmount(typed);
  if (!amount || *amount < ledger::Money() || *amount > ledger::Money::Cents(10000))
    throw UsageFailure(run, std::string(option) +
                                " takes a percent from 0 to 100, with at most "
                                "two decimals (10 or 12.50)");
  // The check above leaves only 0 to 10000, so the conversion to an unsigned number changes no
  // value.
  return static_cast<std::uint32_t>(amount->cents());
}

// Whole minutes from `least` to `most`.
int TypedMinutes(const Invocation& run, std::string_view typed, std::string_view option, int least,
                 int most) {
  // The order matters: std::stoi throws on text without digits and on numbers too large for an
  // int, so it is reached only with one to four digits. A sign or a space is refused, and so is
  // "00005", for its length.
  if (typed.empty() || typed.size() > 4 || typed.find_first_not_of("0123456789") != typed.npos ||
      std::stoi(std::string(typed)) < least || std::stoi(std::string(typed)) > most)
    throw UsageFailure(run, std::string(option) + " takes whole minutes from " +
                                std::to_string(least) + " to " + std::to_string(most));
  return std::stoi(std::string(typed));
}

// A time of day as HH:MM, in minutes after midnight.
int TypedClock(const Invocation& run, std::string_view typed) {
  // Reads two characters from the given place, so the length has to be checked before it is
  // called; the condition below does that first.
  const auto digits = [&](std::size_t at) {
    return typed[at] >= '0' && typed[at] <= '9' && typed[at + 1] >= '0' && typed[at + 1] <= '9';
  };
  if (typed.size() != 5 || typed[2] != ':' || !digits(0) || !digits(3))
    throw UsageFailure(run, "--closing takes a time of day as HH:MM (18:00)");
  const int hours = (typed[0] - '0') * 10 + (typed[1] - '0');
  const int minutes = (typed[3] - '0') * 10 + (typed[4] - '0');
  // The latest time taken is 23:59, which is 1439 minutes; 24:00 is refused.
  if (hours > 23 || minutes > 59)
    throw UsageFailure(run, "--closing takes a time of day as HH:MM (18:00)");
  return hours * 60 + minutes;
}

// The settings as the options give them, the others as they are.
ledger::BillingSettings SettingsTyped(const Invocation& run, ledger::BillingSettings settings) {
  // Works on its own copy of the settings, so a usage failure at a later option leaves the
  // caller's untouched. RunSettings calls it twice: once only for its checks and once on the
  // stored settings.
  const Options& o = run.options;
  if (o.closing) settings.closing = TypedClock(run, *o.closing);
  if (o.grace) settings.grace = TypedMinutes(run, *o.grace, "--grace", 0, 24 * 60 - 1);
  // A grace of 0 minutes is allowed, but a block has at least 1. A block may last the whole day,
  // 1440 minutes, while the grace ends at 1439.
  if (o.block) settings.block = TypedMinutes(run, *o.block, "--block", 1, 24 * 60);
  if (o.blockFee) {
    const auto fee = ledger::ParseAmount(*o.blockFee);
    if (!fee || *fee < ledger::Money())
      throw UsageFailure(run,
                         "--block-fee takes an amount of 0 or more, with at most two "
                         "decimals (5.00)");
    settings.blockFee = *fee;
  }
  if (o.siblingDiscount)
    settings.siblingDiscount = TypedPercent(run, *o.siblingDiscount, "--sibling-discount");
  if (o.weeklyWithoutVisits) {
    if (*o.weeklyWithoutVisits != "yes" && *o.weeklyWithoutVisits != "no")
      throw UsageFailure(run, "--weekly-without-visits is yes or no");
    settings.weeklyWithoutVisits = *o.weeklyWithoutVisits == "yes";
  }
  return settings;
}

void ShowSettings(const Invocation& run, const ledger::BillingSettings& s) {
  run.console.out << "Closing time:           " << ClockText(s.closing) << "\n"
                  << "Grace:                  " << s.grace << " minutes\n"
                  << "Block:                  " << s.block << " minutes\n"
                  << "Fee per block:          " << ledger::AmountText(s.blockFee) << "\n"
                  << "Sibling discount:       " << PercentText(s.siblingDiscount) << " %\n"
                  << "Weekly without visits:  " << (s.weeklyWithoutVisits ? "yes" : "no") << "\n";
}

// The names of the accounts a payer's may not be: the roster's children and every child that
// holds an entry (a child who left keeps its account).
std::vector<std::string> ChildNames(const std::vector<records::ChildRecord>& roster,
                                    const ledger::Ledger& ledger) {
  std::vector<std::string> names;
  // The roster gives the names of children who may have no entry yet; the ledger adds those who
  // left. A child in both, or with several entries, is in the list more than once.
  for (const records::ChildRecord& child : roster) names.push_back(records::NameKey(child));
  for (const ledger::Entry& entry : ledger.entries)
    if (!entry.child.empty()) names.push_back(entry.child);
  return names;
}

// Says the subsidy in words for the confirmation. Only one of percent and amount is meaningful,
// and which one depends on per: 1050 with Percent reads "10.50 % of each tuition charge". Without
// a last day, the "through" part is left off.
std::string SubsidyText(const ledger::Subsidy& d) {
  std::string text = d.per == ledger::SubsidyPer::Percent
                         ? PercentText(d.percent) + " % of each tuition charge"
                         : ledger::AmountText(d.amount) +
                               (d.per == ledger::SubsidyPer::Week ? " a week" : " an hour");
  text += " from " + Utf8(d.payer) + ", from " + UsDate(d.from);
  if (d.through) text += " through " + UsDate(*d.through);
  return text;
}

}  // namespace

int RunPayer(const Invocation& run) {
  const auto& words = run.options.operands;
  if (words.size() != 2 || words[0] != "add") throw UsageFailure(run, "payer takes add NAME");
  const std::string name = TypedText(run, words[1], records::kAccountNameWidth, "the payer's name");
  // Tested on the text that TypedText returns, before the store is opened.
  if (name.empty()) throw UsageFailure(run, "the payer needs a name");
  AccountsStore accounts(run);
  const auto roster = accounts.children();
  // The children's names are gathered inside the change, from the ledger as it is then, so that a
  // child whose first entry was stored since the command began still counts. A refusal by
  // WithPayer is handed back as the outcome in place of a change.
  accounts.change([&](const ledger::Ledger& now) -> platform::Outcome<records::LedgerChange> {
    auto setup = ledger::WithPayer(now, ChildNames(roster, now), name);
    if (!setup) return setup.failure();
    // The first list, the entries, is empty: only the setup is changed.
    return records::LedgerChange{{}, {}, std::move(*setup)};
  });
  run.console.out << "Payer " << Utf8(name) << " added: an account of its own.\n";
  return kExitOk;
}

// Checks the options first and opens the store only when they hold together, then looks up the
// child and adds the subsidy to the setup.
int RunSubsidy(const Invocation& run) {
  const Options& o = run.options;
  if (o.operands.size() != 2 || o.operands[0] != "add")
    throw UsageFailure(run, "subsidy takes add CHILD");
  if (!o.payer) throw UsageFailure(run, "--payer NAME is required");
  if (!o.amount) throw UsageFailure(run, "--amount AMOUNT is required");
  if (!o.per) throw UsageFailure(run, "--per week|hour|percent is required");
  ledger::Subsidy subsidy;
  // The unit decides how --amount is read: as money for week and hour, as a percent otherwise.
  // "12.50" becomes an amount of 12.50 with week, but 1250 in the percent field with percent.
  if (*o.per == "week" || *o.per == "hour") {
    subsidy.per = *o.per == "week" ? ledger::SubsidyPer::Week : ledger::SubsidyPer::Hour;
    subsidy.amount = TypedAmount(run, *o.amount);
  } else if (*o.per == "percent") {
    subsidy.per = ledger::SubsidyPer::Percent;
    subsidy.percent = TypedPercent(run, *o.amount, "--amount");
    // TypedPercent lets 0 pass because a sibling discount may be 0, so a subsidy of nothing has to
    // be refused here.
    if (subsidy.percent == 0) throw UsageFailure(run, "--amount must be more than 0 %");
  } else {
    throw UsageFailure(run, "--per is one of week, hour, percent");
  }
  subsidy.from = OptionDate(run, o.from, "--from");
  if (o.through) subsidy.through = OptionDate(run, o.through, "--through");
  // The same day for both is allowed and makes a subsidy of one day.
  if (subsidy.through && *subsidy.through < subsidy.from)
    throw UsageFailure(run, "--through is before --from");
  subsidy.payer = TypedText(run, *o.payer, records::kAccountNameWidth, "--payer");
  AccountsStore accounts(run);
  // The subsidy keeps the key found on the roster, not the name as typed.
  subsidy.child = ChildKeyNamed(accounts.children(), o.operands[1]);
  ledger::Subsidy stored;
  accounts.change([&](const ledger::Ledger& now) -> platform::Outcome<records::LedgerChange> {
    auto setup = ledger::WithSubsidy(now.setup, subsidy);
    if (!setup) return setup.failure();
    // The confirmation is made from the last subsidy of the new setup, so it shows what is stored
    // and not what was typed. It has to be copied before the setup is moved into the change.
    stored = setup->subsidies.back();
    return records::LedgerChange{{}, {}, std::move(*setup)};
  });
  run.console.out << "Subsidy of " << Utf8(stored.child) << ": " << SubsidyText(stored) << "\n";
  return kExitOk;
}

// Without an option it shows the stored settings and changes nothing; with one or more it stores
// them and shows the result.
int RunSettings(const Invocation& run) {
  if (!run.options.operands.empty()) throw UsageFailure(run, "settings takes no words");
  const Options& o = run.options;
  const bool changing =
      o.closing || o.grace || o.block || o.blockFee || o.siblingDiscount || o.weeklyWithoutVisits;
  // Typed wrong is told before the store is opened.
  SettingsTyped(run, {});
  AccountsStore accounts(run);
  if (!changing) {
    ShowSettings(run, accounts.read().setup.settings);
    return kExitOk;
  }
  ledger::BillingSettings stored;
  // The options are applied to the settings as they are inside the change, so one that is not
  // given keeps its current value, even if another command has just stored it. With only --grace
  // typed, the closing time and the fees stay as they are.
  accounts.change([&](const ledger::Ledger& now) {
    ledger::BillingSetup setup = now.setup;
    setup.settings = SettingsTyped(run, setup.settings);
    // Copied before the setup is moved away, for the display after the change.
    stored = setup.settings;
    return platform::Outcome<records::LedgerChange>(
        records::LedgerChange{{}, {}, std::move(setup)});
  });
  run.console.out << "Billing settings stored:\n";
  ShowSettings(run, stored);
  return kExitOk;
}

}  // namespace xfer
