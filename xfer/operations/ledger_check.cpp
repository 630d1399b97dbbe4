/*
 * Gathers the entries, the families and the billing setup into one ledger and holds it against
 * itself and against the child file, adding a line of text for each disagreement. The three files
 * are read first, and one that cannot be read ends the check there, since the later steps compare
 * the files with one another. After that no finding stops the rest: the entries' own rules, the
 * setup, the families' children, the sums of the parts, the deposits and last the Balance Owed of
 * each child are gone through in turn.
 */
#include "xfer/operations/ledger_check.h"

#include <optional>
#include <set>

#include "ledger/balance.h"
#include "ledger/decimal.h"
#include "ledger/reversal.h"
#include "platform/dos_name.h"
#include "records/data_files.h"
#include "records/ledger_file.h"
#include "records/ledger_record.h"
#include "services/accounts.h"
#include "store/exact_decimal.h"
#include "store/owed_balance.h"
#include "xfer/access/data_folder.h"
#include "xfer/formats/field_text.h"

namespace xfer {

namespace {

// The Balance Owed of each child differing from its part, once the accounts are started.
void CheckBalancesOwed(const ledger::Ledger& ledger,
                       const std::vector<std::pair<std::string, long double>>& balancesOwed,
                       std::vector<std::string>& problems) {
  // Until then the Balance Owed in the child file is not compared with the ledger at all.
  if (!ledger.started()) return;
  // One scratch record serves all the children: the part is stored in it and read back, so that
  // both sides of the comparison are values in the record's own form. Comparing the amount
  // directly could report a difference that comes from the number format alone.
  records::ChildRecord kept(records::ChildRecord::Unfilled{});
  for (const auto& [name, owed] : balancesOwed) {
    const ledger::Money part = services::ChildPart(ledger, name);
    store::SetBalanceOwed(kept, part);
    if (kept.balanceOwed() == owed) continue;
    // A stored value may have no exact decimal or no amount it rounds to; it is then shown as "?",
    // and the line is still added.
    const auto exact = store::ExactDecimal(owed);
    const auto shown = exact ? ledger::RoundedAmount(*exact) : std::nullopt;
    problems.push_back(platform::DosShortName(records::kChildFileName) + ": " + Utf8(name) +
                       ": Balance Owed " + (shown ? ledger::AmountText(*shown) : "?") +
                       " is not the child's part of the accounts (" + ledger::AmountText(part) +
                       ")");
  }
}

// A payer is an account of its own, under a name no family or child has; a subsidy names a
// payer of the setup.
void CheckBillingSetup(const ledger::Ledger& ledger,
                       const std::function<bool(const std::string&)>& isChild,
                       std::vector<std::string>& problems) {
  const std::string file = records::kBillingFileName;
  // Names are kept as AccountCapitals gives them, so two spellings it makes equal are one payer.
  // The set is filled from all the payers before the subsidies are looked at, so the order within
  // the setup does not matter.
  std::set<std::string> payers;
  for (const ledger::Payer& payer : ledger.setup.payers) {
    const std::string where = file + ": payer " + Utf8(payer.name) + ": ";
    if (ledger::FamilyNamed(ledger.families, payer.name) || isChild(payer.name))
      problems.push_back(where + "the name is a family's or a child's account");
    // The insertion fails from the second payer of a name on, so a name held three times gives two
    // lines.
    if (!payers.insert(ledger::AccountCapitals(payer.name)).second)
      problems.push_back(where + "is there twice");
  }
  for (const ledger::Subsidy& subsidy : ledger.setup.subsidies)
    if (!payers.contains(ledger::AccountCapitals(subsidy.payer)))
      problems.push_back(file + ": the subsidy of " + Utf8(subsidy.child) + " names no payer (" +
                         Utf8(subsidy.payer) + ")");
}

}  // namespace

void CheckLedger(const Reading& folder, const std::function<bool(const std::string&)>& isChild,
                 const std::vector<std::pair<std::string, long double>>& balancesOwed,
                 std::vector<std::string>& problems) {
  const std::string entriesFile = records::kLedgerFileName;
  const std::string familiesFile = records::kFamilyFileName;
  ledger::Ledger ledger;
  // When there are no bytes the ledger's entries stay empty and the check goes on; the families
  // and the setup are treated the same way below.
  if (const auto bytes = folder.bytes(store::RecordKind::Entries)) {
    // A partial record at the end is reported without ending the check: the bytes still go to
    // ReadEntries, whose failure would add a line of its own.
    if (bytes->size() % records::kEntryRecordSize != 0)
      problems.push_back(entriesFile + ": ends in a partial record (the next change cuts it off)");
    auto entries = records::ReadEntries(*bytes);
    if (!entries) {
      problems.push_back(entriesFile + ": " + entries.message());
      return;
    }
    ledger.entries = std::move(*entries);
  }
  if (const auto bytes = folder.bytes(store::RecordKind::Families)) {
    auto families = records::ReadFamilies(*bytes);
    if (!families) {
      problems.push_back(familiesFile + ": " + families.message());
      return;
    }
    ledger.families = std::move(*families);
  }
  if (const auto bytes = folder.bytes(store::RecordKind::Billing)) {
    auto setup = records::BillingSetupOfRecords(*bytes);
    if (!setup) {
      problems.push_back(std::string(records::kBillingFileName) + ": " + setup.message());
      return;
    }
    ledger.setup = std::move(*setup);
  }
  for (const std::string& rule : ledger::RuleProblems(ledger.entries))
    problems.push_back(entriesFile + ": " + rule);
  CheckBillingSetup(ledger, isChild, problems);
  // Shared by all the families, so a child listed under two of them is reported under the later
  // one.
  std::set<std::string> inFamilies;
  for (const ledger::Family& family : ledger.families) {
    for (const std::string& child : family.children) {
      const std::string where = familiesFile + ": family " + Utf8(family.name) + ": ";
      if (!isChild(child))
        problems.push_back(where + Utf8(child) + " is no child of the child file");
      if (!inFamilies.insert(child).second)
        problems.push_back(where + Utf8(child) + " is in another family too");
    }
  }
  // An account with no family, or whose family has no children, is passed over: without children
  // there are no parts to add up, and any balance would look like a fault.
  for (const ledger::Account& account : ledger::AccountsOf(ledger)) {
    if (!account.family || account.family->children.empty()) continue;
    ledger::Money parts;
    for (const ledger::ChildPart& part : ledger::ChildParts(*account.family, account.entries))
      parts += part.part;
    // The amounts must agree to the cent: parts of 33.33, 33.33 and 33.34 match a balance of
    // 100.00, while three parts of 33.33 make 99.99 and are reported with both figures.
    if (parts != ledger::BalanceOf(account.entries))
      problems.push_back(entriesFile + ": family " + Utf8(account.name) +
                         ": the children's parts (" + ledger::AmountText(parts) +
                         ") are not its balance (" +
                         ledger::AmountText(ledger::BalanceOf(account.entries)) + ")");
  }
  // A deposit held counts below zero, so only a sum above zero is wrong: 50.00 received and 60.00
  // refunded comes to 10.00, and that excess is the amount shown.
  for (const ledger::Account& account : ledger::AccountsOf(ledger))
    if (const ledger::Money held = ledger::DepositOf(account.entries); held > ledger::Money())
      problems.push_back(entriesFile + ": account " + Utf8(account.name) +
                         ": more deposit was applied or refunded than was held (" +
                         ledger::AmountText(held) + ")");
  CheckBalancesOwed(ledger, balancesOwed, problems);
}

}  // namespace xfer
