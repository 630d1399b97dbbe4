#include "store/pg_connection.h"

#include <libpq-fe.h>

#include <cstdlib>

#include "store/pg_library.h"

namespace store {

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

PgResult::PgResult(pg_result* result) : result_(result) {}

int PgResult::rows() const {
  return PQntuples(result_.get());
}

int PgResult::affected() const {
  return std::atoi(PQcmdTuples(result_.get()));
}

bool PgResult::isNull(int row, int column) const {
  return PQgetisnull(result_.get(), row, column) != 0;
}

std::string PgResult::text(int row, int column) const {
  return std::string(PQgetvalue(result_.get(), row, column),
                     static_cast<std::size_t>(PQgetlength(result_.get(), row, column)));
}

std::int64_t PgResult::number(int row, int column) const {
  const char* value = PQgetvalue(result_.get(), row, column);
  if (PQfformat(result_.get(), column) == 0) return std::strtoll(value, nullptr, 10);
  // A smallint, integer or bigint, most significant byte first, as wide as its column.
  const int length = PQgetlength(result_.get(), row, column);
  std::uint64_t bits = 0;
  for (int i = 0; i < length; ++i) bits = (bits << 8) | static_cast<unsigned char>(value[i]);
  const int unused = 64 - 8 * length;
  return unused <= 0 ? static_cast<std::int64_t>(bits)
                     : static_cast<std::int64_t>(bits << unused) >> unused;
}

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

platform::Outcome<PgConnection> PgConnection::Open(const std::string& conninfo) {
  // A server that takes the connection and never answers would hold a start for good: a
  // time limit applies unless the connection string or PGCONNECT_TIMEOUT sets one (the
  // string's own settings come after the limit and so take its place).
  const std::string limit = std::to_string(kConnectTimeoutSeconds);
  const char* const keywords[] = {"connect_timeout", "dbname", nullptr};
  const char* const values[] = {std::getenv("PGCONNECT_TIMEOUT") ? nullptr : limit.c_str(),
                                conninfo.c_str(), nullptr};
  if (auto loaded = LoadPgLibrary(); !loaded) return loaded.failure();
  PgConnection connection(PQconnectdbParams(keywords, values, /*expand_dbname=*/1));
  if (!connection.connection_) return platform::Failure{"out of memory"};
  if (PQstatus(connection.connection_.get()) != CONNECTION_OK)
    return platform::Failure{FirstLine(PQerrorMessage(connection.connection_.get()))};
  // Messages of the server stay with the statement that caused them, not on standard error.
  PQsetNoticeProcessor(
      connection.connection_.get(), [](void*, const char*) {}, nullptr);
  return connection;
}

bool PgConnection::broken() const {
  return PQstatus(connection_.get()) != CONNECTION_OK;
}

int PgConnection::serverProcess() const {
  return PQbackendPID(connection_.get());
}

bool PgConnection::reconnect() {
  PQreset(connection_.get());
  return !broken();
}

PgOutcome<PgResult> PgConnection::outcomeOf(pg_result* raw) {
  PgResult result(raw);
  const ExecStatusType status = PQresultStatus(raw);
  if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return {std::move(result), {}};
  const bool lost = broken();
  return {std::nullopt,
          {lost ? PgFailure::Lost : PgFailure::Refused,
           FirstLine(raw != nullptr && !lost ? PQresultErrorMessage(raw)
                                             : PQerrorMessage(connection_.get()))}};
}

PgOutcome<PgResult> PgConnection::run(std::string_view sql, std::span<const PgValue> values,
                                      PgResults results) {
  if (broken() && !reconnect())
    return {std::nullopt, {PgFailure::Lost, FirstLine(PQerrorMessage(connection_.get()))}};
  std::vector<const char*> data;
  std::vector<int> lengths, formats;
  for (const PgValue& value : values) {
    data.push_back(value.data ? value.data->data() : nullptr);
    lengths.push_back(value.data ? static_cast<int>(value.data->size()) : 0);
    formats.push_back(value.binary ? 1 : 0);
  }
  const std::string text(sql);
  return outcomeOf(PQexecParams(connection_.get(), text.c_str(), static_cast<int>(values.size()),
                                nullptr, data.data(), lengths.data(), formats.data(),
                                results == PgResults::Binary ? 1 : 0));
}

PgOutcome<PgResult> PgConnection::runScript(std::string_view sql) {
  if (broken() && !reconnect())
    return {std::nullopt, {PgFailure::Lost, FirstLine(PQerrorMessage(connection_.get()))}};
  const std::string text(sql);
  return outcomeOf(PQexec(connection_.get(), text.c_str()));
}

}  // namespace store
