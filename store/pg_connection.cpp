/*
 * Runs SQL over one libpq connection in non-blocking mode, waiting on the socket in short slices
 * so that a Patience can end the wait. Each statement first passes ready(), which connects again
 * if the connection is broken, is then sent, and has its results read by collect() until libpq has
 * no more. A refusal by the server leaves the connection open, while a lost connection or an
 * abandoned wait goes through drop(), which closes it so that the next statement starts on a new
 * one. Results are handed out as PgResult, which owns the libpq result.
 */
#include "store/pg_connection.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "store/pg_library.h"

namespace store {

// Takes "ERROR:  no such table" and a second line of detail down to "no such table". A message
// without a line break is kept whole, as find() then gives npos.
std::string FirstLine(std::string_view message) {
  for (const std::string_view prefix : {"ERROR:  ", "FATAL:  "}) {
    if (message.starts_with(prefix)) message.remove_prefix(prefix.size());
  }
  message = message.substr(0, message.find('\n'));
  while (!message.empty() && (message.back() == ' ' || message.back() == '\r'))
    message.remove_suffix(1);
  return std::string(message);
}

void PgResult::Free::operator()(pg_result* result) const {
  PQclear(result);
}

// Takes ownership: whoever passes the pointer must not clear it.
PgResult::PgResult(pg_result* result) : result_(result) {}

int PgResult::rows() const {
  return PQntuples(result_.get());
}

// libpq gives the count as text, empty for a command that counts no rows, which atoi turns into 0.
int PgResult::affected() const {
  return std::atoi(PQcmdTuples(result_.get()));
}

bool PgResult::isNull(int row, int column) const {
  return PQgetisnull(result_.get(), row, column) != 0;
}

// Uses the length libpq reports, so zero bytes inside a value survive. NULL also comes out as
// empty text; only isNull tells the two apart.
std::string PgResult::text(int row, int column) const {
  return std::string(PQgetvalue(result_.get(), row, column),
                     static_cast<std::size_t>(PQgetlength(result_.get(), row, column)));
}

std::int64_t PgResult::number(int row, int column) const {
  const char* value = PQgetvalue(result_.get(), row, column);
  // Format 0 is text, so the digits are parsed; otherwise the value is in binary.
  if (PQfformat(result_.get(), column) == 0) return std::strtoll(value, nullptr, 10);
  // A smallint, integer or bigint, most significant byte first, as wide as its column.
  const int length = PQgetlength(result_.get(), row, column);
  std::uint64_t bits = 0;
  for (int i = 0; i < length; ++i) bits = (bits << 8) | static_cast<unsigned char>(value[i]);
  // Shifting up and back down spreads the sign: a smallint FF FE is 65534 in `bits`, and 48 unused
  // bits turn it into -2. A bigint leaves 0 unused bits and is taken as it is.
  const int unused = 64 - 8 * length;
  return unused <= 0 ? static_cast<std::int64_t>(bits)
                     : static_cast<std::int64_t>(bits << unused) >> unused;
}

// The span points into the result and is valid only while this PgResult lives. The column must
// have been asked for in binary, or these are the characters of its text form.
std::span<const std::uint8_t> PgResult::binaryBytes(int row, int column) const {
  return {reinterpret_cast<const std::uint8_t*>(PQgetvalue(result_.get(), row, column)),
          static_cast<std::size_t>(PQgetlength(result_.get(), row, column))};
}

std::vector<std::uint8_t> PgResult::bytes(int row, int column) const {
  if (PQfformat(result_.get(), column) == 1) {
    const auto raw = binaryBytes(row, column);
    return std::vector<std::uint8_t>(raw.begin(), raw.end());
  }
  std::size_t length = 0;
  // In text format a bytea arrives escaped. libpq decodes it into memory of its own, which is
  // copied and must go back through PQfreemem.
  unsigned char* raw = PQunescapeBytea(
      reinterpret_cast<const unsigned char*>(PQgetvalue(result_.get(), row, column)), &length);
  if (raw == nullptr) return {};
  std::vector<std::uint8_t> bytes(raw, raw + length);
  PQfreemem(raw);
  return bytes;
}

void PgConnection::Finish::operator()(pg_conn* connection) const {
  PQfinish(connection);
}

namespace {

using Clock = std::chrono::steady_clock;

// How long one look at the socket lasts before the patience is asked again.
constexpr int kSliceMs = 100;

// ready() compares connect()'s message with this text to tell an abandoned wait from a lost
// connection, so connect() must pass it on unchanged.
constexpr std::string_view kNoAnswer = "the database server does not answer";

// What a statement waits for on the socket: to send what libpq holds (and read what comes
// meanwhile), or to read.
constexpr short kSending = POLLIN | POLLOUT;
constexpr short kReading = POLLIN;

// The workstation's name, as the system knows it.
std::string Workstation() {
  // The array starts as zeros and its last byte is never offered to gethostname, so a name that is
  // cut short still ends in a zero.
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) != 0) return "?";
  return name;
}

// Keepalives and a user timeout end a TCP connection whose network went away (a Unix
// socket ignores them): a dead peer is found after about 20 seconds of silence.
constexpr std::pair<const char*, const char*> kNetworkLimits[] = {
    {"keepalives", "1"},       {"keepalives_idle", "10"},     {"keepalives_interval", "5"},
    {"keepalives_count", "2"}, {"tcp_user_timeout", "20000"},
};

}  // namespace

platform::Outcome<PgConnection> PgConnection::Open(const std::string& conninfo,
                                                   std::string_view program) {
  // A server that takes the connection and never answers would hold a start for good: a
  // time limit applies unless the connection string or PGCONNECT_TIMEOUT sets one. The
  // string's own settings come after these defaults and so take their place.
  Parameters parameters;
  const auto add = [&](std::string keyword, std::string value) {
    parameters.keywords.push_back(std::move(keyword));
    parameters.values.push_back(std::move(value));
  };
  if (!std::getenv("PGCONNECT_TIMEOUT"))
    add("connect_timeout", std::to_string(kConnectTimeoutSeconds));
  // A fallback only: an application_name in the connection string or in the environment takes its
  // place.
  add("fallback_application_name", std::string(program) + " " + Workstation());
  for (const auto& [keyword, value] : kNetworkLimits) add(keyword, value);
  // Holds the whole connection string, which libpq takes apart because connect() passes
  // expand_dbname as 1.
  add("dbname", conninfo);
  // Must come before connect(), which calls into libpq.
  if (auto loaded = LoadPgLibrary(); !loaded) return loaded.failure();
  // The parameters stay with the connection, since ready() needs them to connect again later.
  PgConnection connection(std::move(parameters));
  if (auto made = connection.connect(); !made) return made.failure();
  return connection;
}

// Used for the first connection and for each later one. On failure connection_ is left empty, so
// broken() stays true.
platform::Outcome<> PgConnection::connect() {
  // These pointers borrow from parameters_ and end with a null, which is how libpq finds the end
  // of the lists.
  std::vector<const char*> keywords, values;
  for (std::size_t i = 0; i < parameters_.keywords.size(); ++i) {
    keywords.push_back(parameters_.keywords[i].c_str());
    values.push_back(parameters_.values[i].c_str());
  }
  keywords.push_back(nullptr);
  values.push_back(nullptr);
  connection_.reset(PQconnectStartParams(keywords.data(), values.data(), /*expand_dbname=*/1));
  pg_conn* conn = connection_.get();
  if (!conn) return platform::Failure{"out of memory"};
  // The callers' message is copied out before this resets the connection, as libpq's error text is
  // freed with it.
  const auto failed = [&](std::string why) -> platform::Outcome<> {
    connection_.reset();
    return platform::Failure{std::move(why)};
  };
  if (PQstatus(conn) == CONNECTION_BAD) return failed(FirstLine(PQerrorMessage(conn)));
  // Asked of libpq after the start, so the value counts wherever it came from: the default, the
  // string or the environment.
  const std::string limit = setting("connect_timeout");
  const int seconds = std::atoi(limit.c_str());
  const Clock::time_point began = Clock::now();
  std::optional<Clock::time_point> deadline;
  // libpq leaves the time limit to the caller when a connection is polled like this. A limit of 1
  // is raised to 2 seconds; 0, a negative or no number sets no deadline.
  if (seconds > 0) deadline = began + std::chrono::seconds(std::max(seconds, 2));
  // libpq asks that the first wait be for writing, before PQconnectPoll is first called.
  PostgresPollingStatusType polling = PGRES_POLLING_WRITING;
  std::string why;
  while (polling != PGRES_POLLING_OK) {
    if (polling == PGRES_POLLING_FAILED) return failed(FirstLine(PQerrorMessage(conn)));
    const Waited waited =
        awaitSocket(polling == PGRES_POLLING_WRITING ? POLLOUT : POLLIN, began, deadline, why);
    if (waited == Waited::GaveUp) return failed(std::string(kNoAnswer));
    if (waited == Waited::TimedOut) return failed("timeout expired");
    if (waited == Waited::Failed) return failed(why);
    polling = PQconnectPoll(conn);
  }
  // From here on a full send buffer is reported, not waited for inside libpq, where the patience
  // could not be asked.
  if (PQsetnonblocking(conn, 1) != 0) return failed(FirstLine(PQerrorMessage(conn)));
  // Messages of the server stay with the statement that caused them, not on standard error.
  PQsetNoticeProcessor(
      conn, [](void*, const char*) {}, nullptr);
  return {};
}

// True before the first connect and after drop() as well as when libpq reports the connection bad.
bool PgConnection::broken() const {
  return !connection_ || PQstatus(connection_.get()) != CONNECTION_OK;
}

int PgConnection::serverProcess() const {
  return connection_ ? PQbackendPID(connection_.get()) : 0;
}

// Empty when there is no connection or the option has no value.
std::string PgConnection::setting(std::string_view keyword) const {
  if (!connection_) return {};
  PQconninfoOption* options = PQconninfo(connection_.get());
  std::string value;
  for (const PQconninfoOption* option = options; option && option->keyword; ++option) {
    if (keyword == option->keyword && option->val) value = option->val;
  }
  PQconninfoFree(options);
  return value;
}

// Returns once the socket is ready, the deadline has passed, the patience gives up or poll fails.
// Only connect() sets a deadline; a statement waits as long as its patience allows. `why` is
// filled for Failed alone.
PgConnection::Waited PgConnection::awaitSocket(short events, Clock::time_point began,
                                               std::optional<Clock::time_point> deadline,
                                               std::string& why) {
  for (;;) {
    if (deadline && Clock::now() >= *deadline) return Waited::TimedOut;
    // The socket is asked for on each turn, as libpq may change it while connecting.
    pollfd socket{PQsocket(connection_.get()), events, 0};
    const int ready = poll_(&socket, 1, kSliceMs);
    // An error or hang-up on the socket is ready too: libpq reads the reason.
    if (ready > 0) return Waited::Ready;
    if (ready < 0) {
      // A signal only interrupted the look; the wait goes on.
      if (errno == EINTR) continue;
      why = std::string("cannot wait for the database server: ") + std::strerror(errno);
      return Waited::Failed;
    }
    if (!patience_) continue;
    // Remembered so that WaitEnd calls waitOver() only when the patience was really asked.
    asked_ = true;
    // Measured from `began`, so the patience sees the whole wait and not one slice.
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - began);
    if (!patience_->keepWaiting(waited)) return Waited::GaveUp;
  }
}

// Closing matters after an abandoned wait: a late answer could otherwise be read as the next
// statement's. Callers build the message first, since libpq's text goes with the connection.
PgFailure PgConnection::drop(PgFailure::Kind kind, std::string message) {
  connection_.reset();
  return {kind, std::move(message)};
}

// Returns nothing on success: all is sent, and PQgetResult can be called without blocking.
std::optional<PgFailure> PgConnection::awaitResults(Clock::time_point began) {
  pg_conn* conn = connection_.get();
  std::string why;
  const auto lost = [&] { return drop(PgFailure::Lost, FirstLine(PQerrorMessage(conn))); };
  for (;;) {
    // 0 means all is sent, 1 that some is left, and a negative number a failure.
    const int flushed = PQflush(conn);
    if (flushed < 0) return lost();
    if (flushed == 0 && !PQisBusy(conn)) return std::nullopt;
    // While sending, it reads too: a server whose own output is stuck may stop taking input, and
    // both sides would wait for good.
    const Waited waited = awaitSocket(flushed == 1 ? kSending : kReading, began, {}, why);
    if (waited == Waited::GaveUp) return drop(PgFailure::NoAnswer, std::string(kNoAnswer));
    if (waited == Waited::Failed) return drop(PgFailure::Lost, why);
    if (PQconsumeInput(conn) == 0) return lost();
  }
}

PgOutcome<PgResult> PgConnection::outcomeOf(pg_result* raw) {
  // Owns `raw` from here, so it is freed on each failing return; the messages are copied before
  // that.
  PgResult result(raw);
  const ExecStatusType status = PQresultStatus(raw);
  if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_COPY_IN ||
      status == PGRES_COPY_OUT)
    return {std::move(result), {}};
  // Only the server's own error, with its code, is a refusal on a working connection: what
  // libpq says of itself (a failed read, a protocol fault) leaves the outcome unknown.
  if (raw != nullptr && !broken() && PQresultErrorField(raw, PG_DIAG_SQLSTATE) != nullptr)
    return {std::nullopt, {PgFailure::Refused, FirstLine(PQresultErrorMessage(raw))}};
  const std::string message =
      FirstLine(raw != nullptr ? PQresultErrorMessage(raw) : PQerrorMessage(connection_.get()));
  return {std::nullopt, drop(PgFailure::Lost, message.empty() ? "the connection broke" : message)};
}

// For a script of several commands the last result is returned if all succeed, otherwise the first
// failure.
PgOutcome<PgResult> PgConnection::collect(Clock::time_point began) {
  std::optional<PgOutcome<PgResult>> kept;
  for (;;) {
    if (auto failure = awaitResults(began)) return {std::nullopt, *failure};
    pg_result* raw = PQgetResult(connection_.get());
    if (raw == nullptr) break;
    // Read before outcomeOf takes `raw`, which is already freed afterwards if it failed.
    const ExecStatusType status = PQresultStatus(raw);
    PgOutcome<PgResult> outcome = outcomeOf(raw);
    // The COPY data comes next. PQgetResult would go on giving this same status until the copy is
    // over, so the loop must stop here.
    if (status == PGRES_COPY_IN || status == PGRES_COPY_OUT) return outcome;
    // After drop() there is no connection left to read from.
    if (!outcome.ok() && broken()) return outcome;
    // The first failure counts; the results after it are read to leave the connection idle.
    if (!kept || kept->ok()) kept = std::move(outcome);
  }
  if (!kept) return {std::nullopt, drop(PgFailure::Lost, "the server gave no result")};
  return std::move(*kept);
}

// Success carries an empty PgResult that only says the connection can be used. A new connection is
// a new session: an open transaction, temporary tables and SET values of the old one are gone.
PgOutcome<PgResult> PgConnection::ready() {
  asked_ = false;
  if (broken()) {
    if (auto made = connect(); !made) {
      const bool gaveUp = made.message() == kNoAnswer;
      return {std::nullopt, {gaveUp ? PgFailure::NoAnswer : PgFailure::Lost, made.message()}};
    }
  }
  return {PgResult(nullptr), {}};
}

PgOutcome<PgResult> PgConnection::sendText(std::string_view sql) {
  if (auto usable = ready(); !usable.ok()) return usable;
  // libpq needs a closing zero, which a string_view does not promise.
  const std::string text(sql);
  // The simple protocol takes several commands in one text but no parameters.
  if (PQsendQuery(connection_.get(), text.c_str()) == 0)
    return {std::nullopt, drop(PgFailure::Lost, FirstLine(PQerrorMessage(connection_.get())))};
  return {PgResult(nullptr), {}};
}

namespace {

// Tells the patience that the statement's wait is over, however it ends.
struct WaitEnd {
  Patience* patience;
  // A reference, because the value that counts is the one at the end of the statement: ready()
  // clears asked_ after this object is made, and awaitSocket may set it later.
  const bool& asked;
  ~WaitEnd() {
    if (patience && asked) patience->waitOver();
  }
};

}  // namespace

PgOutcome<PgResult> PgConnection::run(std::string_view sql, std::span<const PgValue> values,
                                      PgResults results) {
  // Taken before ready(), so time spent connecting again counts in the statement's wait.
  const Clock::time_point began = Clock::now();
  const WaitEnd end{patience_, asked_};
  if (auto usable = ready(); !usable.ok()) return usable;
  std::vector<const char*> data;
  std::vector<int> lengths, formats;
  for (const PgValue& value : values) {
    // A null pointer is how libpq is told of SQL NULL.
    data.push_back(value.data ? value.data->data() : nullptr);
    // Counts for binary values only; libpq reads text values up to their closing zero.
    lengths.push_back(value.data ? static_cast<int>(value.data->size()) : 0);
    formats.push_back(value.binary ? 1 : 0);
  }
  const std::string text(sql);
  // One command per call, as the extended protocol allows no more. The null stands for the
  // parameter types, which the server then works out itself.
  if (PQsendQueryParams(connection_.get(), text.c_str(), static_cast<int>(values.size()), nullptr,
                        data.data(), lengths.data(), formats.data(),
                        results == PgResults::Binary ? 1 : 0) == 0)
    return {std::nullopt, drop(PgFailure::Lost, FirstLine(PQerrorMessage(connection_.get())))};
  return collect(began);
}

// The commands run in one transaction unless the text has its own BEGIN and COMMIT, as the server
// treats a simple query.
PgOutcome<PgResult> PgConnection::runScript(std::string_view sql) {
  const Clock::time_point began = Clock::now();
  const WaitEnd end{patience_, asked_};
  if (auto sent = sendText(sql); !sent.ok()) return sent;
  return collect(began);
}

PgOutcome<PgResult> PgConnection::copyIn(std::string_view sql,
                                         const std::function<std::string_view()>& next) {
  const Clock::time_point began = Clock::now();
  const WaitEnd end{patience_, asked_};
  if (auto sent = sendText(sql); !sent.ok()) return sent;
  // Returns as soon as the server is ready for data, with the copy still open.
  auto started = collect(began);
  if (!started.ok()) return started;
  pg_conn* conn = connection_.get();
  std::string why;
  // Sends one piece (or the end, with `last`), waiting while libpq's buffer is full.
  const auto send = [&](std::string_view piece, bool last) -> std::optional<PgFailure> {
    for (;;) {
      const int put = last ? PQputCopyEnd(conn, nullptr)
                           : PQputCopyData(conn, piece.data(), static_cast<int>(piece.size()));
      if (put < 0) return drop(PgFailure::Lost, FirstLine(PQerrorMessage(conn)));
      // 1 means libpq took the piece. 0 means its buffer is full, so the same piece is offered
      // again after the wait.
      if (put == 1) return std::nullopt;
      const Waited waited = awaitSocket(kSending, began, {}, why);
      if (waited == Waited::GaveUp) return drop(PgFailure::NoAnswer, std::string(kNoAnswer));
      if (waited == Waited::Failed) return drop(PgFailure::Lost, why);
      if (PQconsumeInput(conn) == 0) return drop(PgFailure::Lost, FirstLine(PQerrorMessage(conn)));
    }
  };
  // An empty piece ends the data, so `next` must not give one earlier. A piece has to stay valid
  // until `next` is called again.
  for (std::string_view piece = next(); !piece.empty(); piece = next()) {
    if (auto failure = send(piece, false)) return {std::nullopt, *failure};
  }
  if (auto failure = send({}, true)) return {std::nullopt, *failure};
  // The server's verdict on the data comes only now: a row it cannot take shows up here as a
  // refusal.
  return collect(began);
}

PgOutcome<PgResult> PgConnection::copyOut(std::string_view sql,
                                          const std::function<bool(std::span<const char>)>& take) {
  const Clock::time_point began = Clock::now();
  const WaitEnd end{patience_, asked_};
  if (auto sent = sendText(sql); !sent.ok()) return sent;
  auto started = collect(began);
  if (!started.ok()) return started;
  pg_conn* conn = connection_.get();
  // Once `take` returns false, the remaining rows are still read but thrown away, so that the
  // connection ends up idle and usable.
  bool taking = true;
  std::string why;
  for (;;) {
    char* data = nullptr;
    // A positive length is one row, and 0 means that no whole row has arrived yet.
    const int length = PQgetCopyData(conn, &data, /*async=*/1);
    if (length > 0) {
      if (taking) taking = take(std::span<const char>(data, static_cast<std::size_t>(length)));
      // The row is freed right after `take`, which must copy whatever it wants to keep.
      PQfreemem(data);
      continue;
    }
    if (length == -1) break;  // the end: the command's result follows
    if (length == -2) return {std::nullopt, drop(PgFailure::Lost, FirstLine(PQerrorMessage(conn)))};
    const Waited waited = awaitSocket(kReading, began, {}, why);
    if (waited == Waited::GaveUp)
      return {std::nullopt, drop(PgFailure::NoAnswer, std::string(kNoAnswer))};
    if (waited == Waited::Failed) return {std::nullopt, drop(PgFailure::Lost, why)};
    if (PQconsumeInput(conn) == 0)
      return {std::nullopt, drop(PgFailure::Lost, FirstLine(PQerrorMessage(conn)))};
  }
  // Reads the command's own result, also when `take` stopped early, so an error late in the copy
  // is still reported.
  return collect(began);
}

}  // namespace store
