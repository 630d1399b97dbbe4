/*
 * Makes the year-end statements, one for each chosen child with a payment in the year. With the
 * account option, or once the ledger is started, other functions do the work. Otherwise a lambda
 * goes through StatementChildren, keeps the payments of the year and hands each page on as it is
 * made, with DeliverPages deciding where it goes.
 */
#include <map>
#include <string>
#include <vector>

#include "pages/statement.h"
#include "records/child_names.h"
#include "xfer/access/data_folder.h"
#include "xfer/access/folder_records.h"
#include "xfer/access/record_source.h"
#include "xfer/base/commands.h"
#include "xfer/base/usage.h"
#include "xfer/formats/field_text.h"
#include "xfer/operations/ledger_commands.h"
#include "xfer/operations/payments.h"
#include "xfer/operations/sheets.h"
#include "xfer/operations/statement_children.h"
#include "xfer/operations/year_statements.h"

namespace xfer {

int RunStatement(const Invocation& run) {
  if (run.options.account) return RunAccountStatement(run);
  const auto year = YearOperand(run.options);
  if (!year) {
    throw UsageFailure(run, "statement needs the year, four digits (for example 1996)");
  }
  // The children who left during the year were paid for as well: the archive is always read.
  Reading reading = run.source.read(run.console.folderSteps);
  // Must come before the reading is moved into StatementChildren below.
  if (const auto accounts = StartedLedger(reading))
    return RunAccountsYearStatements(run, *year, ReadDataSet(reading, true), *accounts);
  StatementChildren data(std::move(reading), run.options.childName);
  std::map<std::string, int> holders = data.nameHolders();
  const auto statements = [&](const std::function<void(const Page&)>& take) {
    std::size_t made = 0;
    std::vector<Payment> ofYear;
    for (std::size_t i = 0; i < data.size(); ++i) {
      // The record stays until the next call of data.child, so its page has to be made within this
      // turn of the loop.
      const records::ChildRecord& child = data.child(i);
      ofYear.clear();
      bool closed = false;
      for (Payment& p : data.paymentsOf(child)) {
        const auto date = EntryDate(p.entryDate);
        if (!date || date->year != *year) continue;
        // Slot 0 means the entry came from the payment history, which is kept by name, so it may
        // belong to a namesake.
        closed = closed || p.slot == 0;
        ofYear.push_back(std::move(p));
      }
      if (ofYear.empty()) continue;
      take(pages::Statement(data.provider(), child, ofYear, *year));
      ++made;
      // With two children of one name the count is 2: the first to have history entries in the
      // year brings the warning, the count drops to 1, and the second passes silently.
      if (int& shared = holders[records::NameKey(child)]; closed && shared > 1) {
        run.console.err << "xfer4: warning: " << shared << " children are named \""
                        << ShownName(child)
                        << "\"; the payment history cannot tell them apart, so its entries "
                           "under that name are on the statement of each\n";
        shared = 1;  // said once
      }
    }
    return made;
  };
  return DeliverPages(run, statements,
                      "no payment was entered in " + std::to_string(*year) +
                          (run.options.childName ? " for that child" : "") +
                          "; there is no statement to make");
}

}  // namespace xfer
