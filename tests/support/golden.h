// Golden files for tests: a screen as reviewable text, or printer bytes in their escaped
// form. A missing or different golden fails the test and writes what was produced to the
// scratch folder (build/golden-new/) for a person to review and copy into tests/golden/.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "kit/screen.h"

namespace testing_support {

// The screen as 25 text lines with the colours in line, then a line of the cursor
// position. Each line starts with its first cell's attribute as «HH» and has «HH» again
// before every cell whose attribute differs from the cell to its left; a « on the screen
// is written ««.
std::string ScreenGoldenText(const kit::Screen& screen);

// Compares `actual` with tests/golden/<name>; EXPECTs equality.
void ExpectGolden(std::string_view name, std::string_view actual);

// Compares printer bytes with tests/golden/<name>, a printout in the escaped form of
// printer_golden.h decoded back to bytes; EXPECTs the same bytes.
void ExpectPrinterGolden(std::string_view name, std::string_view bytes);

// The bytes a printer golden stands for; nullopt when it is missing or not escaped.
std::optional<std::string> PrinterGoldenBytes(std::string_view name);

}  // namespace testing_support
