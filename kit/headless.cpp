/*
 * Plays back scripted steps, one per wait, each a key with its time stamp or a wait without a key,
 * and keeps the last presented screen in memory.
 */
#include "kit/headless.h"

namespace kit {

void HeadlessBackend::pushKeys(const std::vector<KeyEvent>& events) {
  for (KeyEvent e : events) {
    e.at = now_;
    script_.push_back({e, nullptr});
  }
}

void HeadlessBackend::push(int code) {
  script_.push_back({KeyEvent{code, 0, 0, now_}, nullptr});
}

void HeadlessBackend::pushText(std::string_view cp437) {
  // Unsigned, so characters above 127 give codes 128 to 255, not negative ones.
  for (unsigned char c : cp437) push(c);
}

void HeadlessBackend::pushClick(int code, int col, int row) {
  script_.push_back({KeyEvent{code, col, row, now_}, nullptr});
}

void HeadlessBackend::pushWait() {
  script_.push_back({std::nullopt, nullptr});
}

void HeadlessBackend::pushHappening(std::function<void()> happening) {
  script_.push_back({std::nullopt, std::move(happening)});
}

void HeadlessBackend::present(const Screen& screen) {
  ++presents_;
  shown_ = screen;
  cellsSent_.push_back(CellCount(terminal_.update(screen)));
}

std::optional<KeyEvent> HeadlessBackend::poll(std::chrono::milliseconds timeout) {
  lastTimeout_ = timeout;
  if (script_.empty()) throw ScriptEnded();
  // Taken off the script before the happening runs, so that may itself push further steps.
  Step next = std::move(script_.front());
  script_.pop_front();
  if (next.happening) next.happening();
  return next.key;
}

}  // namespace kit
