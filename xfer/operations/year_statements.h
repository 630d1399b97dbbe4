// The year-end statements once the accounts are started: one per account (a family's
// children on one statement, a child alone on its own), counting the payments entered
// before the accounts from the children's payment slots and history, and those since from
// the ledger, so that a payment an invoice posted to both is counted once and a payment
// taken back by a reversal not at all.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "ledger/account.h"
#include "pages/statement.h"
#include "xfer/access/data_folder.h"
#include "xfer/base/commands.h"

namespace xfer {

// The folder's accounts when they are started; nothing before. Throws a data file Failure
// when their files cannot be read.
std::optional<ledger::Ledger> StartedLedger(const Reading& reading);

// The payments of `year` counted on the statement of the account `account`, whose children
// of the data set are `children`, in date order: each child's payments dated before the
// accounts were started, then the account's payments in the ledger that were not reversed.
std::vector<pages::FamilyPayment> YearPaymentsOfAccount(
    const DataSet& data, const std::vector<const records::ChildRecord*>& children,
    const ledger::Ledger& ledger, std::string_view account, int year);

// The statements of `year` of the accounts of the children chosen; the exit code.
int RunAccountsYearStatements(const Invocation& run, int year, const DataSet& data,
                              const ledger::Ledger& ledger);

}  // namespace xfer
