/*
 * Turns raw terminal input into kit key events, queued in arrival order until take() removes them.
 * An Esc character is held back until its deadline or the next input settles whether it stood
 * alone or began an Alt+letter. Callers must therefore call tick() as time passes, or a lone Esc
 * stays held until more input comes.
 */
#include "kit/input_decoder.h"

#include "kit/keys.h"
#include "kit/screen.h"

namespace kit {
namespace {

// Returns 0 for a value with no kit code, which decode() drops. F1 to F10 are consecutive in both
// numberings: F0 + 3 gives 315 + 2 = 317, F3.
int FunctionKeyCode(int value) {
  if (value > raw::F0 && value <= raw::F0 + 10) return key::F1 + (value - raw::F0 - 1);
  if (value == raw::F0 + 11) return 256 + 133;  // F11
  if (value == raw::F0 + 12) return 256 + 134;  // F12
  switch (value) {
    case raw::Down:
      return key::Down;
    case raw::Up:
      return key::Up;
    case raw::Left:
      return key::Left;
    case raw::Right:
      return key::Right;
    case raw::Home:
    case raw::Find:
    case raw::KeypadA1:
      return key::Home;
    case raw::End:
    case raw::Select:
    case raw::KeypadC1:
      return key::End;
    case raw::PageUp:
    case raw::KeypadA3:
      return key::PageUp;
    case raw::PageDown:
    case raw::KeypadC3:
      return key::PageDown;
    case raw::Insert:
      return key::Insert;
    case raw::Delete:
      return key::Delete;
    case raw::Backspace:
      return key::Backspace;
    case raw::Enter:
      return key::Enter;
    case raw::ShiftTab:
      return key::ShiftTab;
    default:
      return 0;
  }
}

// A typed character as a kit code: control keys by their PC codes, the rest in CP437.
int CharacterCode(int c) {
  if (c == '\r' || c == '\n') return key::Enter;
  if (c == 127 || c == 8) return key::Backspace;
  if (c >= 0 && c < 32) return c;
  return c >= 0 ? UnicodeToCp437(static_cast<char32_t>(c)) : -1;
}

int MouseCode(MouseAction action) {
  switch (action) {
    case MouseAction::RightClick:
      return key::RightClick;
    case MouseAction::DoubleClick:
      return key::DoubleClick;
    case MouseAction::LeftClick:
      break;
  }
  return key::LeftClick;
}

}  // namespace

void InputDecoder::feed(const RawInput& input, Time now) {
  // An expired Esc must go out first, or a late letter would still pair with it. With Esc at 1000
  // and a wait of 50, x at 1049 gives Alt+X, but at 1050 gives Esc, then x.
  tick(now);
  if (escAt_) {
    escAt_.reset();
    if (input.kind == RawInput::Kind::Character) {
      // Characters from 128 up would not survive the narrowing to char, so they become 0, which is
      // no letter.
      const int alt = key::Alt(static_cast<char>(input.value < 128 ? input.value : 0));
      if (alt != 0) {
        emit(alt, now);
        return;
      }
    }
    // The input that broke the wait is still handled below; after a second Esc, that one is held
    // in turn.
    emit(key::Esc, now);
  }
  if (input.kind == RawInput::Kind::Character && input.value == key::Esc) {
    escAt_ = now + escWait_;
    return;
  }
  decode(input, now);
}

void InputDecoder::decode(const RawInput& input, Time now) {
  switch (input.kind) {
    case RawInput::Kind::Character:
      // Codes of 0 or less, such as a NUL character, produce no event.
      if (const int code = CharacterCode(input.value); code > 0) emit(code, now);
      break;
    case RawInput::Kind::FunctionKey:
      if (const int code = FunctionKeyCode(input.value); code != 0) emit(code, now);
      break;
    case RawInput::Kind::Mouse:
      emit(MouseCode(input.mouse), now, input.x + 1, input.y + 1);
      break;
  }
}

void InputDecoder::tick(Time now) {
  if (escAt_ && now >= *escAt_) {
    // Stamped with the deadline, not with the possibly later time of this call.
    emit(key::Esc, *escAt_);
    escAt_.reset();
  }
}

std::optional<KeyEvent> InputDecoder::take() {
  if (ready_.empty()) return std::nullopt;
  KeyEvent e = ready_.front();
  ready_.pop_front();
  return e;
}

std::optional<InputDecoder::Time> InputDecoder::deadline() const {
  return escAt_;
}

}  // namespace kit
