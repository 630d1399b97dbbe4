// xfer4's attendance commands: the visits as a table and the attendance sheet.
#pragma once

#include "platform/folder_snapshot.h"
#include "records/attendance_record.h"
#include "xfer/base/commands.h"

namespace xfer {

// export attendance [--from MM/DD/YYYY] [--to MM/DD/YYYY] [--json]
int RunExportAttendance(const Invocation& run);

}  // namespace xfer
