/*
 * Turns each child's Balance Owed into an opening ledger entry on one typed date. RunAccounts has
 * OpeningOf build the entries of all the children before it asks the store for a change, so a
 * single balance that cannot be used stops the start before anything is changed. The decision
 * handed to AccountsStore::change then accepts the whole list or refuses it, and the total printed
 * is summed from the entries the change returned.
 */
#include "ledger/decimal.h"
#include "records/child_names.h"
#include "store/exact_decimal.h"
#include "xfer/base/failure.h"
#include "xfer/base/usage.h"
#include "xfer/formats/field_text.h"
#include "xfer/operations/accounts.h"

namespace xfer {

namespace {

constexpr const char* kOpeningText = "Balance owed when the accounts started";

// The opening entry of a child: its Balance Owed rounded to the cent.
ledger::Entry OpeningOf(const Invocation& run, const records::ChildRecord& child,
                        const platform::CalendarDate& date) {
  const std::string name = records::NameKey(child);
  const auto exact = store::ExactDecimal(child.balanceOwed());
  const auto amount = exact ? ledger::RoundedAmount(*exact) : std::nullopt;
  // The limit holds on both sides, so a credit is taken down to -kLargestAmount. A balance that
  // cannot be read exactly and one that cannot be rounded end in the same refusal; a balance of
  // zero passes and gets its entry too.
  if (!amount || *amount > ledger::kLargestAmount || *amount < -ledger::kLargestAmount)
    throw Failure::Refused("the Balance Owed of " + Utf8(name) + " is no amount; mend it first.");
  ledger::Entry entry;
  entry.date = date;
  entry.kind = ledger::EntryKind::Opening;
  entry.child = name;
  entry.text = kOpeningText;
  entry.amount = *amount;
  MarkMade(run, entry);
  return entry;
}

}  // namespace

int RunAccounts(const Invocation& run) {
  const auto& words = run.options.operands;
  if (words.size() != 2 || words[0] != "start")
    throw UsageFailure(run, "accounts takes \"start\" and the date, MM/DD/YYYY");
  const auto date = TypedDate(words[1]);
  if (!date) throw UsageFailure(run, "accounts start needs a real date as MM/DD/YYYY");
  AccountsStore accounts(run);
  const std::vector<records::ChildRecord> children = accounts.children();
  if (children.empty()) throw Failure::Refused("there is no child to open an account for.");
  std::vector<ledger::Entry> openings;
  for (const records::ChildRecord& child : children)
    openings.push_back(OpeningOf(run, child, *date));
  const auto made =
      accounts.change([&](const ledger::Ledger& now) -> platform::Outcome<records::LedgerChange> {
        // Tested inside the decision, on the ledger the change is given, not on one read
        // beforehand. entries.front() relies on a started ledger having at least one entry.
        if (now.started())
          return platform::Failure{"the accounts were started already, on " +
                                   UsDate(now.entries.front().date)};
        return records::LedgerChange{openings, {}};
      });
  ledger::Money total;
  for (const ledger::Entry& entry : made) total += entry.amount;
  run.console.out << "Accounts started on " << UsDate(*date) << ": " << made.size()
                  << " opening balances, " << ledger::AmountText(total) << " in all.\n";
  return kExitOk;
}

}  // namespace xfer
