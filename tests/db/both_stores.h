// A test run once on a data folder and once on a database of its own, each opened as a
// workstation opens it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "store/data_store.h"
#include "store/folder_store.h"
#include "store/pg_schema.h"
#include "store/pg_store.h"
#include "tests/db/test_database.h"
#include "tests/support/temp_dir.h"

namespace db_test {

enum class StoreKind { Folder, Database };

class BothStoresTest : public ::testing::TestWithParam<StoreKind> {
 protected:
  void SetUp() override {
    if (GetParam() == StoreKind::Folder) return;
    const auto server = ServerConnectionString();
    if (!server) GTEST_SKIP() << kNoServer;
    database_ = std::make_unique<TestDatabase>(*server);
    auto connection = store::PgConnection::Open(database_->conninfo());
    ASSERT_TRUE(connection) << connection.message();
    ASSERT_TRUE(store::InitSchema(*connection));
  }

  // A store of the same data, as another workstation opens it.
  std::unique_ptr<store::DataStore> open() const {
    if (GetParam() == StoreKind::Folder)
      return std::make_unique<store::FolderStore>(folder_.path());
    auto database = store::PgStore::Open(database_->conninfo());
    EXPECT_TRUE(database) << database.message();
    return std::make_unique<store::PgStore>(std::move(*database));
  }

  testing_support::TempDir folder_;
  std::unique_ptr<TestDatabase> database_;
};

// The parameter's name in the test's name.
inline std::string StoreKindName(const ::testing::TestParamInfo<StoreKind>& info) {
  return info.param == StoreKind::Folder ? "Folder" : "Database";
}

}  // namespace db_test
