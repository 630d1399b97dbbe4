// Printer bytes as text a reviewer can read: ESC, CR, LF and FF by name (<ESC>, <CR>,
// <LF>, <FF>), other bytes outside printable ASCII and '<' itself as <HH>, and a line
// break after each <LF> and <FF>. Line breaks in the text are for reading and are not bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace testing_support {

std::string EscapedPrinterBytes(std::string_view bytes);
// The bytes an escaped text stands for; nullopt when a <...> is neither a name nor two hex
// digits, or is not closed.
std::optional<std::string> PrinterBytesOf(std::string_view escaped);

}  // namespace testing_support
