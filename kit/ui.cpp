#include "kit/ui.h"

namespace kit {
namespace {

// The wait for a key ends at the next whole second at the latest, so that a clock drawn
// by the idle hook changes in step with the seconds.
std::chrono::milliseconds UntilNextSecond() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const auto intoSecond =
      std::chrono::duration_cast<std::chrono::milliseconds>(now) % std::chrono::seconds(1);
  return std::chrono::seconds(1) - intoSecond;
}

}  // namespace

Ui::Ui(Backend& backend) : backend_(backend) {}

int Ui::readKey() {
  for (;;) {
    if (idle_) idle_();
    backend_.present(screen_);
    if (const std::optional<KeyEvent> event = backend_.poll(UntilNextSecond())) {
      last_ = *event;
      return event->code;
    }
  }
}

std::optional<int> Ui::readKeyWithin(std::chrono::milliseconds timeout) {
  backend_.present(screen_);
  const std::optional<KeyEvent> event = backend_.poll(timeout);
  if (!event) return std::nullopt;
  last_ = *event;
  return event->code;
}

}  // namespace kit
