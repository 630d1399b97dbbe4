// Storing a form's record in its typed file without risking the file.
#pragma once

#include <cstdint>
#include <span>

#include "platform/outcome.h"
#include "platform/typed_file.h"

namespace services {

// Which record of its file a form shows and saves: the notes form the first, the provider
// form the last, the one start-up leaves in memory after reading them all.
enum class RecordSlot { First, Last };

// Replaces the record in `slot` (in a file without records, the first) and keeps every
// other byte of the file as it was; the file stays open on the new contents. When the file
// could not be read or replaced it is left exactly as it was.
platform::Outcome<> SaveRecord(platform::TypedFile& file, RecordSlot slot,
                               std::span<const std::uint8_t> record);

}  // namespace services
