#include "store/open_store.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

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
    const auto opened = store::OpenDatabaseStore(folder.path(), "brelo4");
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

// A server that takes the connection and never answers ends the start after the time limit,
// with the same one line, instead of holding it for good.
TEST(OpenDatabaseStoreTest, AServerThatNeverAnswersIsGivenUpAfterTheTimeLimit) {
  testing_support::TempDir folder;
  const std::string socketPath = (folder.path() / ".s.PGSQL.5432").string();
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
  ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 4), 0);  // connections wait in the queue, never answered
  folder.writeFile("Database.400", "host=" + folder.path().string() + " dbname=brelo\n");
  unsetenv("PGCONNECT_TIMEOUT");

  const auto opened = store::OpenDatabaseStore(folder.path(), "brelo4");
  close(listener);

  ASSERT_FALSE(opened);
  EXPECT_NE(opened.message().find("cannot connect to the database: "), std::string::npos)
      << opened.message();
}

}  // namespace
