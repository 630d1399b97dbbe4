// The files of child records (the child file and the archive) and the payment history,
// read whole in file order and laid out again as bytes for a rewrite.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/folder_snapshot.h"
#include "records/child_record.h"
#include "records/payment_history.h"

namespace xfer {

// The records of a file of child records, in file order; nullopt when there is no such
// file. Throws DataFileError (error 100) for a size that is not a whole number of records.
std::optional<std::vector<records::ChildRecord>> ReadChildRecords(
    const platform::FolderSnapshot& folder, std::string_view dosName);
// The payment history; empty when there is no history file. Throws DataFileError likewise.
std::vector<records::HistoryRecord> ReadHistory(const platform::FolderSnapshot& folder);

std::vector<std::uint8_t> FileBytes(std::span<const records::ChildRecord> children);
std::vector<std::uint8_t> FileBytes(std::span<const records::HistoryRecord> history);

}  // namespace xfer
