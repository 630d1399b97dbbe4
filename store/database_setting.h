// Which store a folder uses: the setting file "Database.400" in the working folder holds
// one libpq connection string (keywords or a postgresql:// URI; blank lines and lines
// starting with '#' are ignored). Without it the data files of the folder are the store.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/outcome.h"
#include "records/data_files.h"

namespace store {

using records::kDatabaseSettingName;

// The connection string of `text`, the contents of a setting file at `where` (named in
// messages): exactly one setting line, which libpq can parse and which holds no password.
platform::Outcome<std::string> ConnectionStringOf(std::string_view text, std::string_view where);

// A connection string as libpq reads it, refused when it does not parse or holds a
// password: a password belongs in libpq's password file, never in a setting file or on a
// command line that others can read.
platform::Outcome<std::string> CheckConnectionString(std::string conninfo, std::string_view where);

// The connection string of the folder's Database.400; nothing when there is none.
platform::Outcome<std::optional<std::string>> ReadDatabaseSetting(const std::filesystem::path& dir);

}  // namespace store
