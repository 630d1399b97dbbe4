// The exact decimal text of a binary floating-point value. Every finite binary value is a
// dyadic rational and so has a finite decimal expansion; a numeric column holds it with
// nothing lost, and reading the text back gives the same value.
#pragma once

#include <optional>
#include <string>

namespace store {

// The largest number of digits after the point a numeric column takes.
inline constexpr int kNumericMaxScale = 16383;

// "12.5", "-0.1000000000003637978807091712951660156250" trimmed of trailing zeros, "0";
// nothing for a value that is not finite or needs more digits after the point than a
// numeric column takes.
std::optional<std::string> ExactDecimal(long double x);

}  // namespace store
