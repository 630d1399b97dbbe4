// Which cells must reach a terminal to bring it from what it shows to a new screen. The
// diff knows no terminal, so tests can count what each keystroke would send.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "kit/screen.h"

namespace kit {

// Cells side by side on one row, the first at (col, row).
struct CellRun {
  int col = 1, row = 1;
  std::vector<Cell> cells;
  bool operator==(const CellRun&) const = default;
};

// The runs of `next` that differ from `shown`, top to bottom and left to right.
std::vector<CellRun> ChangedRuns(const Screen& shown, const Screen& next);
// The number of cells in `runs`.
std::size_t CellCount(const std::vector<CellRun>& runs);

// What a terminal shows, kept so that only what changed is sent to it.
class ShownScreen {
 public:
  // The runs to draw to show `next`; every row while what is shown is unknown.
  std::vector<CellRun> update(const Screen& next);
  // What the terminal shows is no longer known (resized, written over).
  void forget() { shown_.reset(); }

 private:
  std::optional<Screen> shown_;
};

}  // namespace kit
