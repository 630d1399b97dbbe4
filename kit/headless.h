// A backend without a terminal: keys come from a script, the screen stays in memory.
// Tests push the keys, run a widget and read the screen. When the script runs out the
// next wait throws ScriptEnded, so a test can never hang waiting for a key.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "kit/backend.h"
#include "kit/screen_diff.h"

namespace kit {

struct ScriptEnded : std::runtime_error {
  ScriptEnded() : std::runtime_error("the scripted keys ran out") {}
};

class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(bool colours = true) : colours_(colours) {}

  void pushKeys(const std::vector<KeyEvent>& events);
  void push(int code);
  void pushText(std::string_view cp437);       // one key per character
  void pushClick(int code, int col, int row);  // a mouse action at a screen position
  void pushWait();  // one wait that ends with no key, as when a second passes
  // One wait that ends with no key, during which `happening` runs: something done outside
  // the program while it waits (a disk made larger, say).
  void pushHappening(std::function<void()> happening);
  // The keys pushed after this come `duration` later on the keys' time line (a pause in
  // typing); the keys pushed before it all come at once.
  void letTimePass(std::chrono::milliseconds duration) { now_ += duration; }

  std::size_t pending() const { return script_.size(); }
  int presents() const { return presents_; }
  int bells() const { return bells_; }
  std::chrono::milliseconds slept() const { return slept_; }
  // The timeout of the most recent wait.
  std::chrono::milliseconds lastTimeout() const { return lastTimeout_; }
  // What the last present showed.
  const Screen& shown() const { return shown_; }
  // For each present so far, the cells a terminal would have been sent (all of them first).
  const std::vector<std::size_t>& cellsSent() const { return cellsSent_; }

  void present(const Screen& screen) override;
  std::optional<KeyEvent> poll(std::chrono::milliseconds timeout) override;
  bool showsColours() const override { return colours_; }
  void bell() override { ++bells_; }
  void sleep(std::chrono::milliseconds duration) override { slept_ += duration; }

 private:
  bool colours_;
  struct Step {
    std::optional<KeyEvent> key;
    std::function<void()> happening;
  };
  std::deque<Step> script_;
  std::chrono::milliseconds now_{0};
  int presents_ = 0;
  int bells_ = 0;
  std::chrono::milliseconds slept_{0};
  std::chrono::milliseconds lastTimeout_{0};
  Screen shown_;
  ShownScreen terminal_;
  std::vector<std::size_t> cellsSent_;
};

}  // namespace kit
