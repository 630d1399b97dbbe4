// Rows moved with COPY: written in COPY's text format (the typed columns as their text, the
// record's bytes as a bytea's hex) and streamed a quarter mebibyte at a time, and read back
// in COPY's binary format, each field as the server's own bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/outcome.h"
#include "store/pg_connection.h"

namespace store {

// Appends one row of `values` to `out` in COPY's text format.
void AppendCopyRow(std::string& out, std::span<const PgValue> values);

// "COPY table (names...) FROM STDIN".
std::string CopyInStatement(std::string_view table, std::span<const std::string> names);

// Runs `sql` (a COPY ... FROM STDIN) with the rows that `row` appends for each of `count`
// items (none, one or several rows an item): a change's failure when it does not go through.
platform::Outcome<> CopyRowsIn(PgConnection& connection, const std::string& sql, std::size_t count,
                               const std::function<void(std::size_t, std::string&)>& row);

// A row of a binary COPY: its fields' bytes, a NULL field empty.
using CopyFields = std::span<const std::span<const std::uint8_t>>;

// Runs `sql` (a COPY (SELECT ...) TO STDOUT (FORMAT binary)) and gives each row's fields to
// `row`, which may fail the reading; a read's failure when it cannot be read.
platform::Outcome<> CopyRowsOut(PgConnection& connection, const std::string& sql,
                                const std::function<platform::Outcome<>(CopyFields)>& row);

// A bigint, integer or smallint field of a binary row.
std::int64_t BinaryNumber(std::span<const std::uint8_t> field);

}  // namespace store
