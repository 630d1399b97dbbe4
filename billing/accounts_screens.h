// The family accounts' screens: Billing, Receive a payment (menu code 701) and Account
// (702); Edit, Families (704); Reports, Ageing (705).
#pragma once

#include "services/app_state.h"

namespace billing {

void RunReceivePayment(services::AppState& state);
void RunAccount(services::AppState& state);
void RunFamilies(services::AppState& state);
void RunAgeing(services::AppState& state);

}  // namespace billing
