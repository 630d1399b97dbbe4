// A small box over the screen with a few fields, for a question such as a reason or a period:
// the values typed once F10 ends it, none after Esc.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kit/form.h"
#include "services/app_state.h"

namespace forms {

std::optional<std::vector<std::string>> AskInBox(services::AppState& state,
                                                 const std::string& title,
                                                 std::vector<kit::ItemSpec> items,
                                                 const std::vector<std::string>& values = {});

}  // namespace forms
