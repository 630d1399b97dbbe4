#include "billing/billing.h"

namespace billing {

void RunInvoice(shell::AppState&) {}

}  // namespace billing
