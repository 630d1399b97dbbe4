// The day care's rules for a billing run's fees as the Billing settings form's fields, and
// back.
#pragma once

#include <string>
#include <vector>

#include "kit/form.h"
#include "ledger/billing.h"
#include "platform/outcome.h"

namespace forms {

// The form's items, in tab order: closing time, grace minutes, block minutes, fee per
// block, sibling discount percent, weekly rate for a week without visits (Y/N).
std::vector<kit::ItemSpec> BillingSettingsItems();
// The fields' values of the settings, and the settings of the fields' values (a box's
// message when they hold none: a closing time that is no time of day, a block of 0 minutes,
// a percent over 100).
std::vector<std::string> SettingsFields(const ledger::BillingSettings& settings);
platform::Outcome<ledger::BillingSettings> SettingsOfFields(const std::vector<std::string>& fields);

}  // namespace forms
