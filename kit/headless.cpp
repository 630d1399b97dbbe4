#include "kit/headless.h"

namespace kit {

void HeadlessBackend::pushKeys(const std::vector<KeyEvent>& events) {
  for (const KeyEvent& e : events) script_.emplace_back(e);
}

void HeadlessBackend::push(int code) {
  script_.emplace_back(KeyEvent{code, 0, 0});
}

void HeadlessBackend::pushText(std::string_view cp437) {
  for (unsigned char c : cp437) push(c);
}

void HeadlessBackend::pushClick(int code, int col, int row) {
  script_.emplace_back(KeyEvent{code, col, row});
}

void HeadlessBackend::pushWait() {
  script_.emplace_back(std::nullopt);
}

void HeadlessBackend::present(const Screen& screen) {
  ++presents_;
  shown_ = screen;
}

std::optional<KeyEvent> HeadlessBackend::poll(std::chrono::milliseconds timeout) {
  lastTimeout_ = timeout;
  if (script_.empty()) throw ScriptEnded();
  std::optional<KeyEvent> next = script_.front();
  script_.pop_front();
  return next;
}

}  // namespace kit
