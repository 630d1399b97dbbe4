
/*
 * Lists the families, adds children to one, and removes children or a whole family. RunFamily
 * checks the words and options, turns the typed names into stored ones with the help of the
 * roster, and makes the change in a single callback of AccountsStore::change, which returns the
 * new families and no entries. The list leaves early through ListFamilies, which only reads the
 * ledger.
 */
#include "ledger/family_change.h"
#include "ledger/money.h"
#include "records/child_names.h"
#include "records/ledger_record.h"
#include "xfer/base/failure.h"
#include "xfer/base/output.h"
#include "xfer/base/usage.h"
#include "xfer/formats/field_text.h"
#include "xfer/formats/table_writers.h"
#include "xfer/operations/accounts.h"

namespace xfer {

namespace {

// Takes a name as it is stored and converts it for the screen; a name already in UTF-8 must not be
// passed.
std::string Quoted(const std::string& cp437) {
  return "\"" + Utf8(cp437) + "\"";
}

int ListFamilies(const Invocation& run, const ledger::Ledger& ledger) {
  return DeliverOutput(run, [&](Output& out) {
    if (run.options.json) {
      out << "[";
      bool first = true;
      for (const ledger::Family& family : ledger.families) {
        out << (first ? "\n  {" : ",\n  {") << "\"family\": " << JsonString(Utf8(family.name))
            << ", \"children\": [";
        for (std::size_t k = 0; k < family.children.size(); ++k)
          out << (k ? ", " : "") << JsonString(Utf8(family.children[k]));
        out << "]}";
        first = false;
      }
      // Without families `first` is still true, and the brackets close as [] on one line.
      out << (first ? "]\n" : "\n]\n");
      return true;
    }
    for (const ledger::Family& family : ledger.families) {
      out << Utf8(family.name) << ":";
      for (std::size_t k = 0; k < family.children.size(); ++k)
        out << (k ? ", " : " ") << Utf8(family.children[k]);
      out << "\n";
    }
    return true;
  });
}

}  // namespace

int RunFamily(const Invocation& run) {
  const auto& words = run.options.operands;
  // Without words the action is empty, matches none of the three and ends in the usage message
  // below.
  const std::string action = words.empty() ? "" : words[0];
  AccountsStore accounts(run);
  if (action == "list" && words.size() == 1) return ListFamilies(run, accounts.read());
  if ((action != "add" && action != "remove") || words.size() != 2)
    throw UsageFailure(run, "family takes add NAME, remove NAME or list");
  // Only add insists on a child: remove without --child is a request of its own and takes the
  // whole family away.
  if (action == "add" && run.options.children.empty())
    throw UsageFailure(run, "family add needs at least one --child CHILD");
  const std::string name =
      TypedText(run, words[1], records::kAccountNameWidth, "the family's name");
  if (name.empty()) throw UsageFailure(run, "the family's name is empty");
  const std::vector<records::ChildRecord> roster = accounts.children();
  // Children and families share one set of account names, so a clash would leave a name with two
  // meanings. Both sides go through SameNameKey, so names that it makes equal clash even when
  // their spelling differs.
  for (const records::ChildRecord& child : roster)
    if (records::SameNameKey(records::NameKey(child)) == records::SameNameKey(name))
      throw Failure::Refused("a child is named \"" + Utf8(records::NameKey(child)) +
                             "\", whose own account has that name; choose another.");
  std::vector<std::string> children;
  // Each typed child is resolved against the roster before the change, so the ledger gets the
  // child's key and not the words typed.
  for (const std::string& typed : run.options.children)
    children.push_back(ChildKeyNamed(roster, typed));
  accounts.change([&](const ledger::Ledger& now) -> platform::Outcome<records::LedgerChange> {
    // Three cases: add puts the children in, remove without --child drops the family, and remove
    // with --child takes out only those named. Each starts from `now`, the ledger given to the
    // callback, and not from an earlier reading.
    auto families = action == "add"    ? ledger::FamiliesWithChildren(now, name, children)
                    : children.empty() ? ledger::WithoutFamily(now, name)
                                       : ledger::WithoutChildren(now.families, name, children);
    if (!families) return platform::Failure{Utf8(families.message())};
    // No entries go with it: a change of families writes nothing to the accounts' entries.
    return records::LedgerChange{{}, std::move(*families)};
  });
  if (action == "add") {
    run.console.out << "Family " << Quoted(name) << ": " << children.size() << " "
                    << (children.size() == 1 ? "child" : "children") << " added.\n";
  } else if (children.empty()) {
    run.console.out << "Family " << Quoted(name)
                    << " removed; its children are accounts of their own.\n";
  } else {
    run.console.out << "Family " << Quoted(name) << ": " << children.size() << " "
                    << (children.size() == 1 ? "child" : "children") << " removed.\n";
  }
  return kExitOk;
}

}  // namespace xfer
