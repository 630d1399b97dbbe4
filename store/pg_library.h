// The PostgreSQL client library, loaded when a program first reaches a database rather than
// at every start: on a data folder the programs start without its 20-odd libraries. The
// libpq calls of the store go through forwarders of the same names (pg_library.cpp), so the
// rest of the store calls libpq as usual once this has succeeded.
#pragma once

#include "platform/outcome.h"

namespace store {

// Loads the library once; a failure says what is missing. Every use of a libpq call comes
// after this has succeeded.
platform::Outcome<> LoadPgLibrary();

}  // namespace store
