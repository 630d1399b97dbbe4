/*
 * Writes the date and time on row 1 and keeps them fresh from the kit's idle hook. The hook owns
 * its ClockFace, so the widths of one drawing are there for the next, and it holds `state` by
 * reference, so the state must outlive it.
 */
#include "services/clock.h"

#include <cstdio>
#include <utility>

#include "services/colours.h"
#include "services/services.h"

namespace services {

namespace {
constexpr int kTimeLastCol = 79;
}  // namespace

std::string TimeText(const platform::DateTime& t) {
  char text[32];
  if (t.hour >= 13) {
    std::snprintf(text, sizeof text, "%2d:%02d:%02d p.m.", t.hour - 12, t.minute, t.second);
  } else {
    const int shown = (t.hour == 0) ? 12 : t.hour;
    std::snprintf(text, sizeof text, "%d:%02d:%02d %s", shown, t.minute, t.second,
                  t.hour == 12 ? "p.m." : "a.m.");
  }
  return text;
}

void ClockFace::show(kit::Ui& ui, const platform::Clock& clock) {
  const platform::DateTime now = clock.now();
  const std::string date = platform::DateText(now);
  const std::string time = TimeText(now);
  const int dateWidth = static_cast<int>(date.size());
  const int timeWidth = static_cast<int>(time.size());
  if (dateWidth < dateWidth_)
    DrawTopBar(ui, kClockFirstCol + dateWidth, kClockFirstCol + dateWidth_ - 1);
  // The time is right-aligned, so a shorter one frees cells on its left: from "12:59:59 a.m." (13
  // wide) to "1:00:00 a.m." (12 wide) that is column 67 alone.
  if (timeWidth < timeWidth_)
    DrawTopBar(ui, kTimeLastCol + 1 - timeWidth_, kTimeLastCol - timeWidth);
  const std::uint8_t attr = Attr(ui, Role::Clock);
  ui.screen().write(kClockFirstCol, 1, date, attr);
  ui.screen().write(kTimeLastCol + 1 - timeWidth, 1, time, attr);
  dateWidth_ = dateWidth;
  timeWidth_ = timeWidth;
}

void InstallClock(AppState& state) {
  InstallClock(state, {});
}

void InstallClock(AppState& state, std::function<void()> once) {
  state.ui.setIdleHook([&state, face = ClockFace{}, once = std::move(once)]() mutable {
    face.show(state.ui, state.clock);
    if (!once) return;
    state.ui.refresh();
    // Emptied before it is called: if `once` itself waits for a key, the hook does not run it
    // again.
    std::exchange(once, {})();
  });
}

}  // namespace services
