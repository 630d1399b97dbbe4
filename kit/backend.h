// What stands between the kit and a real (or scripted) terminal.
#pragma once

#include <chrono>
#include <optional>

#include "kit/screen.h"

namespace kit {

struct KeyEvent {
  int code = 0;
  int col = 0, row = 0;  // screen position of a mouse action, 0 for keys
  // When the key came, on the backend's steady time line: what depends on the pace of
  // typing (a list's type-ahead) reads it here instead of a clock.
  std::chrono::milliseconds at{0};
};

class Backend {
 public:
  virtual ~Backend() = default;
  // Shows the screen: only cells that changed since the last call need to be sent.
  virtual void present(const Screen& screen) = 0;
  // Waits up to `timeout` for the next key or mouse action.
  virtual std::optional<KeyEvent> poll(std::chrono::milliseconds timeout) = 0;
  virtual bool showsColours() const = 0;
  virtual void bell() = 0;
  virtual void sleep(std::chrono::milliseconds duration) = 0;
};

}  // namespace kit
