// The backend on a real terminal (ncursesw). It takes over the terminal while it lives
// and gives it back as it was on every way out: destruction, exit, or SIGTERM, SIGHUP
// and SIGINT.
#pragma once

#include <chrono>
#include <memory>
#include <stdexcept>

#include "kit/backend.h"

namespace kit {

struct TerminalOptions {
  // How long after Esc a letter still makes Alt+letter; a lone Esc waits this long.
  std::chrono::milliseconds escWait{60};
  bool mouse = true;        // report clicks
  bool monochrome = false;  // render in black and white even on a colour terminal
};

// The terminal cannot show the screen (TERM unknown, dumb, hardcopy): thrown before the
// terminal is touched; what() says why in one line.
class TerminalUnusable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The keyboard can no longer be read (the terminal went away, an I/O error): thrown out of
// poll; the terminal is given back as the backend goes. what() says why in one line.
class KeyboardLost : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TerminalBackend : public Backend {
 public:
  explicit TerminalBackend(TerminalOptions options = {});
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  void present(const Screen& screen) override;
  std::optional<KeyEvent> poll(std::chrono::milliseconds timeout) override;
  bool showsColours() const override;
  void bell() override;
  void sleep(std::chrono::milliseconds duration) override;

  class Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace kit
