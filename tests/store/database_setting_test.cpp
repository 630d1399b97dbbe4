/*
 * Checks how setting text becomes a connection string and how the setting file is found in a
 * folder. ConnectionStringOf takes the text and a name that opens its refusals, here "D".
 * ReadDatabaseSetting takes the folder and treats an absent file as a success that holds nothing.
 */
#include "store/database_setting.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace {

// Exactly one of conninfo and problem is set in a case; problem is just the beginning of the
// expected message.
struct SettingCase {
  const char* text;
  const char* conninfo;  // nullptr: refused with `problem`
  const char* problem;
};

TEST(DatabaseSettingTest, TakesOneConnectionStringAndRefusesPasswordsAndSecondLines) {
  // Comments, blank lines and outer spaces do not count as settings, but lines are numbered from 1
  // over the text. A passfile is accepted because it names a file and holds no password itself.
  const SettingCase cases[] = {
      {"host=/run/pg dbname=brelo\n", "host=/run/pg dbname=brelo", nullptr},
      {"# the day care's database\r\n\r\n  postgresql://office@db.example/brelo  \r\n",
       "postgresql://office@db.example/brelo", nullptr},
      {"host=db sslmode=verify-full passfile=/etc/brelo/pgpass",
       "host=db sslmode=verify-full passfile=/etc/brelo/pgpass", nullptr},
      {"host=db password=secret", nullptr, "D: holds a password;"},
      {"postgresql://office:secret@db/brelo", nullptr, "D: holds a password;"},
      {"host=db\ndbname=other\n", nullptr, "D: line 2: a second setting line"},
      {"# nothing but a comment\n\n", nullptr, "D: holds no connection string"},
      {"host='unterminated", nullptr, "D: not a connection string:"},
  };
  for (const auto& [text, conninfo, problem] : cases) {
    SCOPED_TRACE(text);
    const auto read = store::ConnectionStringOf(text, "D");
    if (conninfo != nullptr) {
      ASSERT_TRUE(read) << read.message();
      EXPECT_EQ(*read, conninfo);
    } else {
      ASSERT_FALSE(read);
      EXPECT_TRUE(read.message().starts_with(problem)) << read.message();
    }
  }
}

TEST(DatabaseSettingTest, ThePasswordRefusalNamesThePasswordFile) {
  const auto read = store::ConnectionStringOf("password=x", "Database.400");
  ASSERT_FALSE(read);
  EXPECT_NE(read.message().find("~/.pgpass"), std::string::npos) << read.message();
}

TEST(DatabaseSettingTest, IsFoundWithoutRegardToCaseAndAbsentMeansTheFolder) {
  testing_support::TempDir folder;
  // The star opens the result, which must be a success; nullopt is the answer inside it.
  EXPECT_EQ(*store::ReadDatabaseSetting(folder.path()), std::nullopt);
  folder.writeFile("DATABASE.400", "dbname=brelo\n");
  EXPECT_EQ(*store::ReadDatabaseSetting(folder.path()), "dbname=brelo");
}

}  // namespace
