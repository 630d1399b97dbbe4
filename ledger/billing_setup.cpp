/*
 * Works out a changed billing setup on a copy and hands back either the whole new setup or a
 * failure with a message, leaving the setup passed in as it was. Adding a payer first runs the
 * name checks against families, children and payers; adding a subsidy first looks up its payer.
 */
#include "ledger/billing_setup.h"

#include <algorithm>

namespace ledger {

namespace {

std::string Quoted(std::string_view name) {
  return "\"" + std::string(name) + "\"";
}

}  // namespace

const Payer* PayerNamed(const BillingSetup& setup, std::string_view name) {
  const auto found = std::find_if(setup.payers.begin(), setup.payers.end(),
                                  [&](const Payer& p) { return SameFamilyName(p.name, name); });
  // The pointer leads into `setup.payers`, so it holds only while that vector lives and is not
  // changed.
  return found != setup.payers.end() ? &*found : nullptr;
}

std::optional<std::string> PayerNameProblem(const Ledger& ledger,
                                            const std::vector<std::string>& children,
                                            std::string_view name) {
  if (name.empty()) return "a payer needs a name";
  if (const Family* family = FamilyNamed(ledger.families, name))
    return Quoted(name) + " is the family " + Quoted(family->name) + "'s account";
  for (const std::string& child : children)
    if (SameFamilyName(child, name))
      return Quoted(name) + " is the child " + Quoted(child) + "'s name";
  // A family may list a child that `children` lacks, so the families' own lists are searched as
  // well.
  for (const Family& family : ledger.families)
    for (const std::string& child : family.children)
      if (SameFamilyName(child, name))
        return Quoted(name) + " is the child " + Quoted(child) + "'s name";
  if (const Payer* payer = PayerNamed(ledger.setup, name))
    return "the payer " + Quoted(payer->name) + " is there already";
  return std::nullopt;
}

platform::Outcome<BillingSetup> WithPayer(const Ledger& ledger,
                                          const std::vector<std::string>& children,
                                          std::string_view name) {
  if (const auto problem = PayerNameProblem(ledger, children, name))
    return platform::Failure{*problem};
  BillingSetup setup = ledger.setup;
  setup.payers.push_back({std::string(name)});
  return setup;
}

platform::Outcome<BillingSetup> WithSubsidy(const BillingSetup& setup, Subsidy subsidy) {
  const Payer* payer = PayerNamed(setup, subsidy.payer);
  if (!payer) return platform::Failure{"there is no payer " + Quoted(subsidy.payer)};
  // The percent is in hundredths, so 10000 is 100 %; it is checked only where the subsidy pays by
  // percent.
  if (subsidy.per == SubsidyPer::Percent && subsidy.percent > 10000)
    return platform::Failure{"a subsidy pays at most 100 % of a charge"};
  // A span of a single day, with both dates equal, passes, and an open-ended one has nothing to
  // compare.
  if (subsidy.through && *subsidy.through < subsidy.from)
    return platform::Failure{"a subsidy cannot end before it starts"};
  // Keeps the setup's own spelling of the payer, whatever case the caller used.
  subsidy.payer = payer->name;
  BillingSetup after = setup;
  after.subsidies.push_back(std::move(subsidy));
  return after;
}

}  // namespace ledger
