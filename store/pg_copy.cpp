#include "store/pg_copy.h"

#include <cstring>
#include <optional>

#include "store/store_messages.h"

namespace store {

namespace {

constexpr std::size_t kPieceSize = 256 * 1024;
constexpr char kHexDigits[] = "0123456789abcdef";
// What a binary COPY begins with: its signature, then 32-bit flags and extension length.
constexpr std::string_view kSignature{"PGCOPY\n\377\r\n\0", 11};
constexpr std::size_t kHeaderSize = kSignature.size() + 8;

void AppendEscaped(std::string& out, const std::string& text) {
  for (const char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
}

std::uint32_t Big32(const std::uint8_t* at) {
  return (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) | (std::uint32_t{at[2]} << 8) |
         at[3];
}

// Takes a binary COPY's stream piece by piece and hands on its whole rows.
class BinaryRows {
 public:
  explicit BinaryRows(const std::function<platform::Outcome<>(CopyFields)>& row) : row_(row) {}

  // False once the stream is no binary COPY or a row was refused (the reason kept).
  bool take(std::span<const char> piece) {
    pending_.insert(pending_.end(), piece.begin(), piece.end());
    std::size_t at = 0;
    if (!headerRead_) {
      if (pending_.size() < kHeaderSize) return true;
      if (std::memcmp(pending_.data(), kSignature.data(), kSignature.size()) != 0)
        return fail("the database sent no rows in the binary form of COPY");
      at = kHeaderSize + Big32(pending_.data() + kSignature.size() + 4);
      headerRead_ = true;
    }
    while (!ended_) {
      const auto end = rowEnd(at);
      if (!end) break;
      at = *end;
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(at));
    return !failure_;
  }
  const std::optional<platform::Failure>& failure() const { return failure_; }
  bool ended() const { return ended_; }

 private:
  bool fail(std::string why) {
    failure_ = platform::Failure{std::move(why)};
    return false;
  }
  // Where the row at `at` ends once it is whole (handed on); none while it is not whole.
  std::optional<std::size_t> rowEnd(std::size_t at) {
    const std::uint8_t* data = pending_.data();
    if (pending_.size() < at + 2) return std::nullopt;
    const auto count = static_cast<std::int16_t>((data[at] << 8) | data[at + 1]);
    if (count == -1) {
      ended_ = true;
      return at + 2;
    }
    std::size_t next = at + 2;
    fields_.clear();
    for (int k = 0; k < count; ++k) {
      if (pending_.size() < next + 4) return std::nullopt;
      const auto length = static_cast<std::int32_t>(Big32(data + next));
      next += 4;
      const std::size_t size = length < 0 ? 0 : static_cast<std::size_t>(length);
      if (pending_.size() < next + size) return std::nullopt;
      fields_.emplace_back(data + next, size);
      next += size;
    }
    if (!failure_) {
      if (auto taken = row_(fields_); !taken) failure_ = taken.failure();
    }
    return next;
  }

  const std::function<platform::Outcome<>(CopyFields)>& row_;
  std::vector<std::uint8_t> pending_;
  std::vector<std::span<const std::uint8_t>> fields_;
  bool headerRead_ = false, ended_ = false;
  std::optional<platform::Failure> failure_;
};

}  // namespace

void AppendCopyRow(std::string& out, std::span<const PgValue> values) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) out += '\t';
    const PgValue& value = values[i];
    if (!value.data) {
      out += "\\N";
    } else if (value.binary) {
      out += "\\\\x";
      for (const char c : *value.data) {
        const auto byte = static_cast<unsigned char>(c);
        out += kHexDigits[byte >> 4];
        out += kHexDigits[byte & 15];
      }
    } else {
      AppendEscaped(out, *value.data);
    }
  }
  out += '\n';
}

std::string CopyInStatement(std::string_view table, std::span<const std::string> names) {
  std::string sql = "COPY " + std::string(table) + " (";
  for (std::size_t i = 0; i < names.size(); ++i) sql += (i == 0 ? "" : ", ") + names[i];
  return sql + ") FROM STDIN";
}

platform::Outcome<> CopyRowsIn(PgConnection& connection, const std::string& sql, std::size_t count,
                               const std::function<void(std::size_t, std::string&)>& row) {
  std::size_t next = 0;
  std::string piece;
  auto copied = connection.copyIn(sql, [&]() -> std::string_view {
    piece.clear();
    while (next < count && piece.size() < kPieceSize) row(next++, piece);
    return piece;
  });
  if (!copied.ok()) return ChangeFailure(copied.failure);
  return {};
}

platform::Outcome<> CopyRowsOut(PgConnection& connection, const std::string& sql,
                                const std::function<platform::Outcome<>(CopyFields)>& row) {
  BinaryRows rows(row);
  auto copied =
      connection.copyOut(sql, [&](std::span<const char> piece) { return rows.take(piece); });
  if (!copied.ok()) return ReadFailure(copied.failure);
  if (rows.failure()) return *rows.failure();
  if (!rows.ended()) return platform::Failure{"the database's rows ended part way"};
  return {};
}

std::int64_t BinaryNumber(std::span<const std::uint8_t> field) {
  std::uint64_t bits = 0;
  for (const std::uint8_t byte : field) bits = (bits << 8) | byte;
  const int unused = 64 - 8 * static_cast<int>(field.size());
  return unused <= 0 || field.empty() ? static_cast<std::int64_t>(bits)
                                      : static_cast<std::int64_t>(bits << unused) >> unused;
}

}  // namespace store
