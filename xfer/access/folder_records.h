// The records the writing commands change, read under the lock: the child file and the
// archive in file order, and the payment history.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "records/attendance_record.h"
#include "records/child_record.h"
#include "records/payment_history.h"
#include "xfer/access/write_session.h"

namespace xfer {

struct FolderRecords {
  std::vector<records::ChildRecord> children;  // the child file
  std::vector<records::ChildRecord> archived;  // the archive
  std::vector<records::HistoryRecord> history;
  std::vector<records::Visit> visits;  // the attendance file's, each in its last state
};

// Throws a data file Failure for a folder or a file that cannot be read, or a damaged file.
FolderRecords ReadFolderRecords(const Invocation& run);

// The records in the order brelo4 sorts them, equal names as its sort leaves them.
std::vector<records::ChildRecord> SortedAsBrelo(std::vector<records::ChildRecord> children);

// The name as the picker shows it, in UTF-8 without trailing spaces.
std::string ShownName(const records::ChildRecord& child);

// Where a child of a name was found.
struct NamedChild {
  bool archived;
  std::size_t index;  // in FolderRecords::children or ::archived
};
// The one child of that name in the child file (and the archive, when `withArchive`);
// a refusing Failure when there is none or more than one, with every match listed.
NamedChild OneChildNamed(const FolderRecords& folder, std::string_view name, bool withArchive);

PlannedFile ChildFilePlan(const std::vector<records::ChildRecord>& children);
PlannedFile ArchivePlan(const std::vector<records::ChildRecord>& archived);
PlannedFile HistoryPlan(const std::vector<records::HistoryRecord>& history);
// The attendance file of these visits written afresh, one record each.
PlannedFile AttendancePlan(const std::vector<records::Visit>& visits);

}  // namespace xfer
