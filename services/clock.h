// The date and time on the top row, refreshed while the program waits for a key.
#pragma once

#include <functional>
#include <string>

#include "kit/ui.h"
#include "platform/clock.h"
#include "services/app_state.h"

namespace services {

// The clock's first column on row 1; the menu bar stops before it.
inline constexpr int kClockFirstCol = 50;

// "9:05:07 a.m.", " 9:05:07 p.m.", "12:00:00 a.m.": 12-hour clock.
std::string TimeText(const platform::DateTime& t);

// The date from column 50 and the time ending at column 79 of row 1. It remembers how
// wide it wrote them, so that the cells a shorter text no longer covers show the top bar
// again instead of the old characters.
class ClockFace {
 public:
  void show(kit::Ui& ui, const platform::Clock& clock);

 private:
  int dateWidth_ = 0;
  int timeWidth_ = 0;
};

// Makes a fresh ClockFace the kit's idle hook.
void InstallClock(AppState& state);
// The same, and `once` runs when the program first waits for a key, right after the screen
// it drew first (with the clock) is shown: what the first frame need not wait for.
void InstallClock(AppState& state, std::function<void()> once);

}  // namespace services
