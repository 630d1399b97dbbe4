// Storing a form's record as record 0 of its typed file without risking the file.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/typed_file.h"

namespace forms {

// Replaces the file by the record followed by any later records as they were; the file
// stays open on the new contents. Returns what went wrong, in words, when the file could
// not be replaced; it is then left exactly as it was.
std::optional<std::string> SaveFirstRecord(platform::TypedFile& file,
                                           std::span<const std::uint8_t> record);

}  // namespace forms
