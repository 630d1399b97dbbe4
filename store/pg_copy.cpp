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
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(piece.data()),
                                              piece.size());
    if (pending_.empty()) {
      // A piece is mostly one whole row: it is read where it is, and only a part row left
      // over is kept for the next piece.
      const std::size_t used = rowsIn(bytes);
      pending_.assign(bytes.begin() + static_cast<std::ptrdiff_t>(used), bytes.end());
    } else {
      pending_.insert(pending_.end(), bytes.begin(), bytes.end());
      const std::size_t used = rowsIn(pending_);
      pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(used));
    }
    return !failure_;
  }
  const std::optional<platform::Failure>& failure() const { return failure_; }
  bool ended() const { return ended_; }

 private:
  bool fail(std::string why) {
    failure_ = platform::Failure{std::move(why)};
    return false;
  }
  // Reads the header, when it is not read yet, and hands on every whole row of `data`: the
  // bytes they took.
  std::size_t rowsIn(std::span<const std::uint8_t> data) {
    std::size_t at = 0;
    if (!headerRead_) {
      if (data.size() < kHeaderSize) return 0;
      if (std::memcmp(data.data(), kSignature.data(), kSignature.size()) != 0) {
        fail("the database sent no rows in the binary form of COPY");
        return data.size();
      }
      at = kHeaderSize + Big32(data.data() + kSignature.size() + 4);
      if (data.size() < at) return 0;  // the header's extension is not all here yet
      headerRead_ = true;
    }
    while (!ended_ && !failure_) {
      const auto end = rowEnd(data, at);
      if (!end) break;
      at = *end;
    }
    return failure_ ? data.size() : at;
  }
  // Where the row at `at` ends once it is whole (handed on); none while it is not whole.
  std::optional<std::size_t> rowEnd(std::span<const std::uint8_t> data, std::size_t at) {
    if (data.size() < at + 2) return std::nullopt;
    const auto count = static_cast<std::int16_t>((data[at] << 8) | data[at + 1]);
    if (count == -1) {
      ended_ = true;
      return at + 2;
    }
    std::size_t next = at + 2;
    fields_.clear();
    for (int k = 0; k < count; ++k) {
      if (data.size() < next + 4) return std::nullopt;
      const auto length = static_cast<std::int32_t>(Big32(data.data() + next));
      next += 4;
      const std::size_t size = length < 0 ? 0 : static_cast<std::size_t>(length);
      if (data.size() < next + size) return std::nullopt;
      fields_.push_back(data.subspan(next, size));
      next += size;
    }
    if (auto taken = row_(fields_); !taken) failure_ = taken.failure();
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
