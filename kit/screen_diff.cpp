/*
 * Compares two 80x25 screens cell by cell and gathers the differing cells into runs that stay on
 * one row. ShownScreen keeps a copy of the last screen it was given, so its caller must draw the
 * returned runs, or call forget, for that copy to match the terminal.
 */
#include "kit/screen_diff.h"

namespace kit {

std::vector<CellRun> ChangedRuns(const Screen& shown, const Screen& next) {
  std::vector<CellRun> runs;
  for (int row = 1; row <= kRows; ++row) {
    bool inRun = false;
    for (int col = 1; col <= kColumns; ++col) {
      const Cell& cell = next.at(col, row);
      if (cell == shown.at(col, row)) {
        inRun = false;
        continue;
      }
      // An equal cell ends the run, so changes in columns 3, 4 and 6 give one run at 3 and another
      // at 6.
      if (!inRun) runs.push_back({col, row, {}});
      runs.back().cells.push_back(cell);
      inRun = true;
    }
  }
  return runs;
}

std::size_t CellCount(const std::vector<CellRun>& runs) {
  std::size_t count = 0;
  for (const CellRun& run : runs) count += run.cells.size();
  return count;
}

std::vector<CellRun> ShownScreen::update(const Screen& next) {
  std::vector<CellRun> runs;
  if (shown_) {
    runs = ChangedRuns(*shown_, next);
  } else {
    for (int row = 1; row <= kRows; ++row) {
      CellRun& run = runs.emplace_back(CellRun{1, row, {}});
      for (int col = 1; col <= kColumns; ++col) run.cells.push_back(next.at(col, row));
    }
  }
  shown_ = next;
  return runs;
}

}  // namespace kit
