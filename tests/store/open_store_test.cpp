#include "store/open_store.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace {

// What brelo4 opens in a folder: nothing but the folder's own files without a setting, and a
// failure in one line for a setting it cannot use or a server it cannot reach.
TEST(OpenDatabaseStoreTest, NoneWithoutASettingAndOneLineFailuresOtherwise) {
  struct Case {
    const char* setting;  // nullptr: no Database.400
    const char* problem;  // nullptr: no database, the folder's files
  };
  const Case cases[] = {
      {nullptr, nullptr},
      {"host=db password=secret\n", "holds a password;"},
      {"host=db\ndbname=other\n", "a second setting line"},
      {"host=@DIR@/no-server dbname=brelo\n", "cannot connect to the database: "},
  };
  for (const auto& [setting, problem] : cases) {
    SCOPED_TRACE(setting ? setting : "none");
    testing_support::TempDir folder;
    if (setting != nullptr) {
      std::string text = setting;
      if (const auto at = text.find("@DIR@"); at != std::string::npos)
        text.replace(at, 5, folder.path().string());
      folder.writeFile("Database.400", text);
    }
    const auto opened = store::OpenDatabaseStore(folder.path());
    if (problem == nullptr) {
      ASSERT_TRUE(opened) << opened.message();
      EXPECT_EQ(*opened, nullptr);
      continue;
    }
    ASSERT_FALSE(opened);
    EXPECT_NE(opened.message().find(problem), std::string::npos) << opened.message();
    EXPECT_EQ(opened.message().find('\n'), std::string::npos) << opened.message();
  }
}

}  // namespace
