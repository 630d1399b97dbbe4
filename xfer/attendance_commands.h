// xfer4's attendance commands: the visits as a table and the attendance sheet.
#pragma once

#include "platform/folder_snapshot.h"
#include "records/attendance_record.h"
#include "xfer/commands.h"

namespace xfer {

// The visits of the folder's attendance file (none when there is no file); a part record
// at its end, a write cut short, is not counted.
records::AttendanceReading ReadVisits(const platform::FolderSnapshot& folder);

// export attendance [--from MM/DD/YYYY] [--to MM/DD/YYYY] [--json]
int RunExportAttendance(const Invocation& run);

}  // namespace xfer
