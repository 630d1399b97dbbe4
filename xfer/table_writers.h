// CSV (RFC 4180: quoted where needed, CR LF line ends) and JSON text, from UTF-8 values.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace xfer {

std::string CsvField(std::string_view value);
// One record: the fields joined by commas, then CR LF.
std::string CsvRow(const std::vector<std::string>& fields);

// A JSON string literal, quotes included.
std::string JsonString(std::string_view utf8);

}  // namespace xfer
