// Storing a form's record as record 0 of its typed file without risking the file.
#pragma once

#include <cstdint>
#include <span>

#include "platform/outcome.h"
#include "platform/typed_file.h"

namespace forms {

// Replaces the file by the record followed by any later records as they were; the file
// stays open on the new contents. When it could not be replaced it is left exactly as it
// was.
platform::Outcome<> SaveFirstRecord(platform::TypedFile& file,
                                    std::span<const std::uint8_t> record);

}  // namespace forms
