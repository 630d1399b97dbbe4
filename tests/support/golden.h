// Golden files for tests: a screen as reviewable text, or printer bytes. A missing or
// different golden fails the test and writes what was produced to the scratch folder
// (build/golden-new/) for a person to review and copy into tests/golden/.
#pragma once

#include <string>
#include <string_view>

#include "kit/screen.h"

namespace testing_support {

// The screen as 25 text lines, a line of the cursor position, then 25 attribute lines.
std::string ScreenGoldenText(const kit::Screen& screen, bool withAttributes = true);

// Compares `actual` with tests/golden/<name>; EXPECTs equality.
void ExpectGolden(std::string_view name, std::string_view actual);

// Printer bytes shown as text: printable characters as they are, others as <HH>, a line
// break after every LF so that a diff reads line by line.
std::string PrinterBytesText(std::string_view bytes);

}  // namespace testing_support
