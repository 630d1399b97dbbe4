/*
 * Creates a PostgreSQL database for each object and drops it with the object. The server string
 * passed in is used to create and drop; the string derived from it is used for work inside the
 * database. Connections last for one call, so none stays open between queries.
 */
#include "tests/db/test_database.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

#include "store/pg_connection.h"

namespace db_test {

namespace {

store::PgConnection Connect(const std::string& conninfo) {
  auto connection = store::PgConnection::Open(conninfo);
  if (!connection)
    throw std::runtime_error("cannot connect to " + conninfo + ": " + connection.message());
  return std::move(*connection);
}

void Run(const std::string& conninfo, const std::string& sql) {
  auto connection = Connect(conninfo);
  auto done = connection.runScript(sql);
  if (!done.ok()) throw std::runtime_error(sql + ": " + done.failure.message);
}

}  // namespace

std::optional<std::string> ServerConnectionString() {
  const char* server = std::getenv("BRELO_TEST_DATABASE");
  if (server == nullptr || *server == '\0') return std::nullopt;
  return std::string(server);
}

TestDatabase::TestDatabase(const std::string& server) : server_(server) {
  static std::atomic<int> count{0};
  // The process id separates test processes and the counter separates databases within one:
  // brelo_test_4711_1, then brelo_test_4711_2.
  name_ = "brelo_test_" + std::to_string(::getpid()) + "_" + std::to_string(++count);
  // Each its own statement: CREATE DATABASE runs outside a transaction only.
  Run(server_, "DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
  Run(server_, "CREATE DATABASE " + name_);
  conninfo_ = server_ + " dbname=" + name_;  // a later keyword overrides the server's
}

TestDatabase::~TestDatabase() {
  try {
    Run(server_, "DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
  } catch (const std::exception& e) {
    // An exception must not leave a destructor, so a failed drop becomes a test failure.
    ADD_FAILURE() << e.what();
  }
}

std::string TestDatabase::query(const std::string& sql) const {
  auto connection = Connect(conninfo_);
  auto result = connection.runScript(sql);
  if (!result.ok()) throw std::runtime_error(sql + ": " + result.failure.message);
  // No row and a NULL both give empty text.
  if (result.value->rows() == 0 || result.value->isNull(0, 0)) return "";
  return result.value->text(0, 0);
}

}  // namespace db_test
