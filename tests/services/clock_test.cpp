/*
 * Checks the clock of the top row in three steps: the text of a time, the cells that one showing
 * writes, and the cells that a second showing gives back. A FixedClock supplies the moment, so the
 * expected texts and columns are constants. The display tests draw through a kit::Ui on a headless
 * backend and then read the cells back from the Ui's own screen, with columns and rows counted
 * from 1.
 */
#include "services/clock.h"

#include <gtest/gtest.h>

#include "kit/headless.h"
#include "services/colours.h"
#include "services/services.h"

namespace {

using platform::DateTime;

struct TimeCase {
  int hour, minute, second;
  const char* text;
};

// Midnight and noon both read as 12, and 13:00:59 becomes 1:00:59 p.m. A one-digit hour has a
// leading space in the afternoon but none in the morning, so 9:05:07 takes 12 characters as a.m.
// and 13 as p.m.
TEST(ClockText, TimeOfDayOnATwelveHourClock) {
  const TimeCase cases[] = {
      {9, 5, 7, "9:05:07 a.m."},     {21, 5, 7, " 9:05:07 p.m."},  {0, 0, 0, "12:00:00 a.m."},
      {12, 30, 0, "12:30:00 p.m."},  {13, 0, 59, " 1:00:59 p.m."}, {23, 59, 59, "11:59:59 p.m."},
      {11, 59, 59, "11:59:59 a.m."}, {1, 2, 3, "1:02:03 a.m."},
  };
  for (const TimeCase& c : cases) {
    EXPECT_EQ(services::TimeText(DateTime{1980, 1, 1, c.hour, c.minute, c.second}), c.text)
        << c.hour << ":" << c.minute << ":" << c.second;
  }
}

// Expected columns for one moment: "Jan 1, 1980" has 11 characters and fills columns 50 to 60, and
// a 12-character time ending at column 79 starts at 68.
struct PlacedText {
  DateTime when;
  int dateFirst, dateLast, timeFirst;
};

// The date starts at column 50, the time ends at column 79, both in the clock's colours; on
// a first showing no other cell changes.
TEST(ClockText, WritesOnlyTheDateAndTimeCells) {
  const PlacedText cases[] = {
      {{1980, 1, 1, 9, 5, 7}, 50, 60, 68},
      {{1980, 12, 31, 21, 5, 7}, 50, 61, 67},
      {{1980, 12, 31, 0, 0, 0}, 50, 61, 67},
  };
  for (const PlacedText& c : cases) {
    kit::HeadlessBackend backend;
    kit::Ui ui(backend);
    kit::Screen& screen = ui.screen();
    screen.fill({1, 1, 80, 25}, 'x', 0x42);
    // The copy is taken after the fill and before the showing, so a stray write anywhere shows up
    // as a difference from the 'x' cells.
    const kit::Screen before = screen;
    platform::FixedClock clock(c.when);
    services::ClockFace().show(ui, clock);
    for (int row = 1; row <= 25; ++row) {
      for (int col = 1; col <= 80; ++col) {
        const bool date = row == 1 && col >= c.dateFirst && col <= c.dateLast;
        const bool time = row == 1 && col >= c.timeFirst && col <= 79;
        if (date || time) {
          EXPECT_EQ(screen.at(col, row).attr, services::Attr(ui, services::Role::Clock)) << col;
        } else {
          EXPECT_EQ(screen.at(col, row), before.at(col, row)) << col << "," << row;
        }
      }
    }
    EXPECT_EQ(screen.at(79, 1).ch, '.');
    EXPECT_EQ(screen.at(c.dateFirst, 1).ch, platform::DateText(c.when)[0]);
  }
}

struct Transition {
  const char* name;
  DateTime before, after;
  const char* row;  // columns 48 to 80 of row 1 afterwards; '#' stands for the bar
};

// A shorter text gives the cells the longer one used back to the top bar.
TEST(ClockText, AShorterTextLeavesNoOldCharacters) {
  const Transition cases[] = {
      {"a.m. hour goes from 12 to 1",
       {1996, 3, 15, 0, 59, 58},
       {1996, 3, 15, 1, 0, 1},
       "##Mar 15, 1996######1:00:01 a.m.#"},
      {"midnight on Mar 31",
       {1996, 3, 31, 23, 59, 59},
       {1996, 4, 1, 0, 0, 0},
       "##Apr 1, 1996######12:00:00 a.m.#"},
      {"the date grows back",
       {1996, 4, 9, 9, 0, 0},
       {1996, 4, 10, 9, 0, 0},
       "##Apr 10, 1996######9:00:00 a.m.#"},
  };
  for (const Transition& c : cases) {
    SCOPED_TRACE(c.name);
    kit::HeadlessBackend backend;
    kit::Ui ui(backend);
    services::DrawFrame(ui);
    platform::FixedClock clock(c.before);
    // One face must do both showings, because a first showing leaves the cells around its text
    // alone and so would not clear an older, longer text. In the first case the time shrinks from
    // 13 to 12 characters and column 67 returns to the bar.
    services::ClockFace face;
    face.show(ui, clock);
    clock.set(c.after);
    face.show(ui, clock);
    std::string row;
    for (int col = 48; col <= 80; ++col) {
      const kit::Cell cell = ui.screen().at(col, 1);
      // The whole cell is compared, so a bar character left in the clock's colours does not count
      // as bar and the row fails to match.
      row += cell == kit::Cell{177, services::Attr(ui, services::Role::Bar)}
                 ? '#'
                 : static_cast<char>(cell.ch);
    }
    EXPECT_EQ(row, c.row);
  }
}

}  // namespace
