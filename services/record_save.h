// Storing a form's record in its typed file without risking the file.
#pragma once

#include <cstdint>
#include <span>

#include "platform/outcome.h"
#include "platform/typed_file.h"
#include "store/data_store.h"

namespace services {

// Replaces the record `which` names (in a file without records, the first) and keeps every
// other byte of the file as it was; the file stays open on the new contents. When the file
// could not be read or replaced it is left exactly as it was.
platform::Outcome<> SaveRecord(platform::TypedFile& file, store::KeptRecord which,
                               std::span<const std::uint8_t> record);

}  // namespace services
