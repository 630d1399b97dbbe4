#include "store/open_store.h"

#include "store/database_setting.h"
#include "store/folder_store.h"
#include "store/pg_store.h"

namespace store {

platform::Outcome<std::unique_ptr<DataStore>> OpenStore(const std::filesystem::path& dir) {
  auto setting = ReadDatabaseSetting(dir);
  if (!setting) return setting.failure();
  if (!*setting) return std::unique_ptr<DataStore>(std::make_unique<FolderStore>(dir));
  auto database = PgStore::Open(**setting);
  if (!database) return database.failure();
  return std::unique_ptr<DataStore>(std::make_unique<PgStore>(std::move(*database)));
}

}  // namespace store
