// The kit's run-time context: the screen, the backend, the idle hook, the last key and
// the look settings. One exists per program run; widgets take it by reference.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/backend.h"
#include "kit/look.h"
#include "kit/screen.h"

namespace kit {

class Ui {
 public:
  explicit Ui(Backend& backend);

  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }

  // Waits for the next key: shows the screen and calls the idle hook on every pass of the
  // wait (at least once a second). Records the key as the last key.
  int readKey();
  // Waits up to `timeout` for a key, the screen shown first: the key (recorded as the last
  // key), or none when the time passed. No idle hook runs.
  std::optional<int> readKeyWithin(std::chrono::milliseconds timeout);
  int lastKey() const { return last_.code; }
  const KeyEvent& lastEvent() const { return last_; }
  // Lets a widget make a key the last key without reading it (a closed box, say).
  void setLastKey(int code) { last_ = KeyEvent{code, 0, 0, last_.at}; }

  using IdleHook = std::function<void()>;
  void setIdleHook(IdleHook hook) { idle_ = std::move(hook); }

  bool showsColours() const { return backend_.showsColours(); }
  void bell() { backend_.bell(); }
  void pause(std::chrono::milliseconds duration) { backend_.sleep(duration); }
  // Shows the screen without waiting for a key.
  void refresh() { backend_.present(screen_); }

  // Texts a box had to cut to fit the screen, kept whole for standard error once the
  // terminal is given back.
  void keepCutText(std::string text) { cutTexts_.push_back(std::move(text)); }
  std::vector<std::string> takeCutTexts() { return std::exchange(cutTexts_, {}); }

  FormLook& look() { return look_; }
  const FormLook& look() const { return look_; }
  ShadowLook& shadow() { return shadow_; }
  const ShadowLook& shadow() const { return shadow_; }

 private:
  Backend& backend_;
  Screen screen_;
  KeyEvent last_{};
  IdleHook idle_;
  FormLook look_;
  ShadowLook shadow_;
  std::vector<std::string> cutTexts_;
};

}  // namespace kit
