// The printer driver record: 3104 bytes, of which only two short strings have a meaning.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "records/byte_record.h"

namespace records {

constexpr std::size_t kPrinterDriverSize = 3104;

struct PrinterDriver {
  std::array<std::uint8_t, kPrinterDriverSize> bytes{};
  static constexpr StringField kBlockStart{2080, 255};
  static constexpr StringField kBlockEnd{2336, 255};
  // The control strings as stored (length byte, then that many bytes).
  std::string blockStartCodes() const;
  std::string blockEndCodes() const;
};

}  // namespace records
