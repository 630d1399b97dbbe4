// The checks made on a data file once its name is found in the folder, before its bytes
// are taken: one spelling only, a plain file (never waited on when it is a FIFO or a
// device), of a size the machine's memory can hold.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/folder_snapshot.h"

namespace xfer {

// What to tell when two or more entries of a folder spell one data file's name: which one
// is meant is a guess, so the file is not read (brelo4 refuses to start likewise).
std::string SpellingsText(std::span<const std::filesystem::path> found);

// Every spelling of a data file's name in a snapshot of its folder.
std::vector<std::filesystem::path> SpellingsOf(
    std::span<const platform::SnapshotFile* const> found);

// The one entry of `found` (every spelling of a data file's name found in a snapshot of
// its folder), open for reading; nullptr when there is none. Throws a data file Failure
// (SpellingsText, number 0) for several, and when the entry cannot be read as a data file.
const platform::SnapshotFile* FoundDataFile(std::span<const platform::SnapshotFile* const> found);
// Reads `into.size()` bytes of the file into `into`, from byte `from` (0: its beginning)
// whatever was read of it before; throws a data file Failure.
void ReadDataBytes(const platform::SnapshotFile& file, std::span<std::uint8_t> into,
                   std::uint64_t from = 0);
// The bytes of the data file FoundDataFile finds; nullopt when there is none.
std::optional<std::vector<std::uint8_t>> ReadFoundDataFile(
    std::span<const platform::SnapshotFile* const> found);

}  // namespace xfer
