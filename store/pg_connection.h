// A small RAII layer over libpq: one connection, statements run with their values passed
// apart from the SQL text (never spliced into it), results freed on every path. A broken
// connection is told apart from a refused statement, and is made again on the next use.
// The connection never blocks inside libpq: it waits on the server's socket itself, so that
// a server that stops answering (a stopped process, a network gone) can be given up while
// the program's patience asks the user; keepalives and a user timeout end a TCP connection
// whose network went away.
#pragma once

#include <poll.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/outcome.h"
#include "store/patience.h"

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

// Why a statement failed: the server refused it (it said so, with its error code), the
// connection broke or failed without the server's word, or the server did not answer and
// the wait was given up. Only a refusal leaves the connection in use; after the others it
// is made anew by the next statement.
struct PgFailure {
  enum Kind { Refused, Lost, NoAnswer } kind = Refused;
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

  // Connects as `program` (its name and the workstation's, "brelo4 HOST", are the
  // connection's application name unless the string or PGAPPNAME gives one, so that the
  // server's list of sessions shows who holds what); a failure gives libpq's reason in one
  // line.
  static platform::Outcome<PgConnection> Open(const std::string& conninfo,
                                              std::string_view program = kAnyProgram);
  static constexpr std::string_view kAnyProgram = "brelo";

  // Runs one statement; `values` stand for $1, $2, ... Makes the connection again first when
  // it broke since the last use.
  PgOutcome<PgResult> run(std::string_view sql, std::span<const PgValue> values = {},
                          PgResults results = PgResults::Text);
  // Runs statements of fixed text without values (schema steps), several at once.
  PgOutcome<PgResult> runScript(std::string_view sql);

  // Runs a COPY ... FROM STDIN: `next` gives the rows' data a piece at a time, and an
  // empty piece at the end.
  PgOutcome<PgResult> copyIn(std::string_view sql, const std::function<std::string_view()>& next);
  // Runs a COPY ... TO STDOUT: `take` is given each piece of data as the server sends it
  // (a row at a time); once it returns false the rest is read and dropped.
  PgOutcome<PgResult> copyOut(std::string_view sql,
                              const std::function<bool(std::span<const char>)>& take);

  bool broken() const;
  // The server process of this connection, for a test that breaks it from elsewhere.
  int serverProcess() const;
  // A setting of the connection as libpq uses it ("keepalives_idle"); empty when unset.
  std::string setting(std::string_view keyword) const;

  // Who is asked while the server keeps a statement waiting; nobody (wait on) by default.
  void setPatience(Patience* patience) { patience_ = patience; }
  // How the socket is waited on: the system's poll(), unless a test puts a failing one in
  // its place.
  using SocketPoll = int (*)(pollfd*, nfds_t, int);
  void setSocketPoll(SocketPoll poll) { poll_ = poll; }

 private:
  struct Finish {
    void operator()(pg_conn* connection) const;
  };
  // The keywords and values a connection is made with, kept to make it again.
  struct Parameters {
    std::vector<std::string> keywords, values;
  };
  explicit PgConnection(Parameters parameters) : parameters_(std::move(parameters)) {}
  enum class Waited { Ready, Failed, GaveUp, TimedOut };
  // Waits until the socket is ready for `events` (poll's), asking the patience while the
  // server keeps quiet, up to `deadline` when there is one; a failed wait's reason goes into
  // `why`.
  Waited awaitSocket(short events, std::chrono::steady_clock::time_point began,
                     std::optional<std::chrono::steady_clock::time_point> deadline,
                     std::string& why);
  // Makes the connection (again); a failure gives the reason.
  platform::Outcome<> connect();
  // Sends what libpq holds and reads until the statement's results are in: a failure when
  // the connection broke, the wait failed or was given up.
  std::optional<PgFailure> awaitResults(std::chrono::steady_clock::time_point began);
  // Every result of the statement sent: the first failure, or else the last result.
  PgOutcome<PgResult> collect(std::chrono::steady_clock::time_point began);
  PgOutcome<PgResult> outcomeOf(pg_result* result);
  // Gives the connection up (the server rolls back what it held open): the next statement
  // connects again. The failure to report.
  PgFailure drop(PgFailure::Kind kind, std::string message);
  PgOutcome<PgResult> ready();
  // Sends a text of statements on a ready connection, to be collected.
  PgOutcome<PgResult> sendText(std::string_view sql);

  Parameters parameters_;
  std::unique_ptr<pg_conn, Finish> connection_;
  Patience* patience_ = nullptr;
  SocketPoll poll_ = ::poll;
  bool asked_ = false;  // the patience was asked during the statement in hand
};

// The first line of a libpq or server message, without its "ERROR:  " or "FATAL:  ".
std::string FirstLine(std::string_view message);

}  // namespace store
