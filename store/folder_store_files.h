// Reading a record file of the data folder whole, with the one message each problem gets.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "platform/outcome.h"

namespace store {

// The file's bytes, which must be a whole number of `recordSize`-byte records; none when
// there is no such file. A failure names the file (its DOS name).
platform::Outcome<std::string> RecordFileBytes(const std::filesystem::path& dir, const char* name,
                                               std::size_t recordSize);

}  // namespace store
