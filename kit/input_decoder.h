// Turns what the terminal library reports (characters, its function-key values, mouse
// actions) into kit key codes. It keeps no clock of its own: every call says what time it
// is, so a lone Esc and Esc followed by a letter (Alt+letter) are told apart by the
// elapsed time alone. Each key carries the time it was fed at.
#pragma once

#include <chrono>
#include <deque>
#include <optional>

#include "kit/backend.h"

namespace kit {

// The terminal library's function-key values (the curses numbering).
namespace raw {
constexpr int Down = 0402, Up = 0403, Left = 0404, Right = 0405, Home = 0406;
constexpr int Backspace = 0407;
constexpr int F0 = 0410;  // F(n) is F0 + n
constexpr int Delete = 0512, Insert = 0513, PageDown = 0522, PageUp = 0523;
constexpr int Enter = 0527;
constexpr int KeypadA1 = 0534, KeypadA3 = 0535, KeypadC1 = 0537, KeypadC3 = 0540;
constexpr int ShiftTab = 0541, End = 0550, Find = 0552, Select = 0601;
}  // namespace raw

enum class MouseAction { LeftClick, RightClick, DoubleClick };

struct RawInput {
  enum class Kind { Character, FunctionKey, Mouse };
  Kind kind = Kind::Character;
  int value = 0;  // a Unicode character or a function-key value
  MouseAction mouse = MouseAction::LeftClick;
  int x = 0, y = 0;  // 0-based cell of a mouse action

  static RawInput Char(char32_t c) { return {Kind::Character, static_cast<int>(c)}; }
  static RawInput Key(int value) { return {Kind::FunctionKey, value}; }
  static RawInput Click(MouseAction action, int x, int y) { return {Kind::Mouse, 0, action, x, y}; }
};

class InputDecoder {
 public:
  using Time = std::chrono::milliseconds;  // any steady time line

  explicit InputDecoder(Time escWait) : escWait_(escWait) {}

  void feed(const RawInput& input, Time now);
  // Time passes with no input: a held Esc whose wait is over becomes a lone Esc.
  void tick(Time now);
  // The next decoded key, if any.
  std::optional<KeyEvent> take();
  // When a held Esc must be decided; none when nothing is held.
  std::optional<Time> deadline() const;

 private:
  void emit(int code, Time at, int col = 0, int row = 0) {
    ready_.push_back(KeyEvent{code, col, row, at});
  }
  void decode(const RawInput& input, Time now);

  Time escWait_;
  std::optional<Time> escAt_;
  std::deque<KeyEvent> ready_;
};

}  // namespace kit
