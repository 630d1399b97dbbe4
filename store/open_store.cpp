/*
 * Goes from the folder's listing to its setting file and then to a connection, stopping at the
 * first step that finds no database or fails.
 */
#include "store/open_store.h"

#include "platform/dos_name.h"
#include "store/database_setting.h"
#include "store/pg_store.h"

namespace store {

platform::Outcome<std::unique_ptr<DataStore>> OpenDatabaseStore(const std::filesystem::path& dir,
                                                                std::string_view program) {
  const auto listing = platform::DosFolderListing::Read(dir);
  // Success holding a null pointer means no database, so a caller must test the outcome, then the
  // pointer.
  if (!listing || !listing->find(kDatabaseSettingName)) return std::unique_ptr<DataStore>();
  auto setting = ReadDatabaseSetting(dir);
  if (!setting) return setting.failure();
  if (!*setting) return std::unique_ptr<DataStore>();
  auto database = PgStore::Open(**setting, program);
  if (!database) return database.failure();
  return std::unique_ptr<DataStore>(std::make_unique<PgStore>(std::move(*database)));
}

}  // namespace store
