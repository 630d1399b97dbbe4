// The archive and the payment history, which only xfer4 makes. brelo4 reads them when a
// child's name is stored (a name they hold is taken) and rewrites the history when a child
// is renamed, so that its closed payments follow it. The door reads the office's files
// the same way.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos_name.h"
#include "platform/outcome.h"
#include "records/child_record.h"
#include "records/payment_history.h"

namespace services {

// Ends the run with a run-time error naming the archive or the history when it is there but
// is not a plain file: a FIFO that would be waited on when a name is stored, say.
void RefuseKeptFilesNotPlain(const platform::DosFolderListing& folder);

// The records of the file; none when there is no such file. A file that cannot be read or
// is not a whole number of records is a failure that names it.
platform::Outcome<std::vector<records::ChildRecord>> ReadArchive(const std::filesystem::path& dir);
platform::Outcome<std::vector<records::HistoryRecord>> ReadHistory(
    const std::filesystem::path& dir);
// The whole file's bytes, which must be a whole number of `recordSize`-byte records; none
// when there is no such file. A failure names the file.
platform::Outcome<std::string> FileBytes(const std::filesystem::path& dir, const char* name,
                                         std::size_t recordSize);

}  // namespace services
