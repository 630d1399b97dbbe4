// The door's question when a child whose visit of an earlier day is still open comes in:
// close that visit at a time typed now (flagged for the office), or leave it open.
#pragma once

#include <optional>

#include "records/attendance_record.h"
#include "services/app_state.h"

namespace attendance {

struct EarlierVisitAnswer {
  std::optional<records::Moment> closeAt;  // none leaves the visit open
};

// None when the user leaves with Esc: then nobody is signed in.
std::optional<EarlierVisitAnswer> AskAboutEarlierVisit(services::AppState& state,
                                                       const records::Visit& earlier);

}  // namespace attendance
