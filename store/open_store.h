// The database a folder's programs use: the one that the folder's Database.400 names.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/outcome.h"
#include "store/data_store.h"

namespace store {

// The database the folder's Database.400 names, connected; none when the folder names none.
// A folder that cannot be listed names none: the folder's own programs say what is wrong
// with it. A database that cannot be reached, or a Database.400 that cannot be used, is a
// failure in one line: the program ends with it.
// `program` names the connection ("brelo4"), so that the server's list of sessions shows it.
platform::Outcome<std::unique_ptr<DataStore>> OpenDatabaseStore(const std::filesystem::path& dir,
                                                                std::string_view program);

}  // namespace store
