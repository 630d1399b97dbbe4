// The accounts' commands that existing commands hand on to: an account's statement for a
// period (statement --account) and the export of every entry (export ledger).
#pragma once

#include "xfer/base/commands.h"

namespace xfer {

int RunAccountStatement(const Invocation& run);
int RunExportLedger(const Invocation& run);

}  // namespace xfer
