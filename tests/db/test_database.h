// A database of its own for one test, on the PostgreSQL server of the test run that the
// environment's BRELO_TEST_DATABASE names (ctest starts one); dropped at the end.
#pragma once

#include <optional>
#include <string>

namespace db_test {

// The server's connection string; nothing when the environment names none.
std::optional<std::string> ServerConnectionString();
inline constexpr const char* kNoServer =
    "no PostgreSQL server for the database tests: BRELO_TEST_DATABASE is not set (ctest "
    "starts one and sets it)";

class TestDatabase {
 public:
  explicit TestDatabase(const std::string& server);
  ~TestDatabase();
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;

  const std::string& conninfo() const { return conninfo_; }
  // Runs SQL of fixed text as the test's own check, and the first value it gives.
  std::string query(const std::string& sql) const;

 private:
  std::string server_;
  std::string name_;
  std::string conninfo_;
};

}  // namespace db_test
