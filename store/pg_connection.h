// A small RAII layer over libpq: one connection, statements run with their values passed
// apart from the SQL text (never spliced into it), results freed on every path. A broken
// connection is told apart from a refused statement, and is made again on the next use.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/outcome.h"

struct pg_conn;
struct pg_result;

namespace store {

// One value for a statement: text, or bytes sent as binary (a bytea); none is NULL.
struct PgValue {
  std::optional<std::string> data;
  bool binary = false;

  static PgValue Text(std::string text) { return {std::move(text), false}; }
  static PgValue Bytes(std::span<const std::uint8_t> bytes) {
    return {std::string(bytes.begin(), bytes.end()), true};
  }
  static PgValue Null() { return {}; }
  static PgValue Number(std::int64_t n) { return Text(std::to_string(n)); }
};

// How a statement's results come back: as text, or in the server's binary form (a bytea
// as its bytes, without the hex that would double it; numbers as big-endian integers).
enum class PgResults { Text, Binary };

class PgResult {
 public:
  explicit PgResult(pg_result* result);

  int rows() const;
  int affected() const;  // rows an INSERT, UPDATE or DELETE touched
  bool isNull(int row, int column) const;
  std::string text(int row, int column) const;
  std::int64_t number(int row, int column) const;
  std::vector<std::uint8_t> bytes(int row, int column) const;  // a bytea column
  // The same, of a binary result, without a copy: valid while the result lives.
  std::span<const std::uint8_t> binaryBytes(int row, int column) const;

 private:
  struct Free {
    void operator()(pg_result* result) const;
  };
  std::unique_ptr<pg_result, Free> result_;
};

// Why a statement failed.
struct PgFailure {
  enum Kind { Refused, Lost } kind = Refused;
  std::string message;  // the server's or libpq's first line
};

template <typename T>
struct PgOutcome {
  std::optional<T> value;
  PgFailure failure;
  bool ok() const { return value.has_value(); }
};

class PgConnection {
 public:
  // How long a connection may take unless the connection string or PGCONNECT_TIMEOUT says.
  static constexpr int kConnectTimeoutSeconds = 10;

  // Connects; a failure gives libpq's reason in one line.
  static platform::Outcome<PgConnection> Open(const std::string& conninfo);

  // Runs one statement; `values` stand for $1, $2, ... Makes the connection again first when
  // it broke since the last use.
  PgOutcome<PgResult> run(std::string_view sql, std::span<const PgValue> values = {},
                          PgResults results = PgResults::Text);
  // Runs statements of fixed text without values (schema steps), several at once.
  PgOutcome<PgResult> runScript(std::string_view sql);

  bool broken() const;
  // The server process of this connection, for a test that breaks it from elsewhere.
  int serverProcess() const;

 private:
  struct Finish {
    void operator()(pg_conn* connection) const;
  };
  explicit PgConnection(pg_conn* connection) : connection_(connection) {}
  bool reconnect();
  PgOutcome<PgResult> outcomeOf(pg_result* result);

  std::unique_ptr<pg_conn, Finish> connection_;
};

// The first line of a libpq or server message, without its "ERROR:  " or "FATAL:  ".
std::string FirstLine(std::string_view message);

}  // namespace store
