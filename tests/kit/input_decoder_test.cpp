/*
 * Feeds raw terminal input to a decoder and compares the key events that come out. Each call to
 * feed() or tick() is handed its time by the test, so nothing here waits for a real clock. An Esc
 * is held back because it may be the first half of Alt and a letter: the next input or the passing
 * of 60 ms decides it. Events queue up inside the decoder until take() has handed them out and
 * answers empty.
 */
#include "kit/input_decoder.h"

#include <gtest/gtest.h>

#include <vector>

#include "kit/keys.h"

namespace {

using kit::InputDecoder;
using kit::MouseAction;
using kit::RawInput;
using Ms = std::chrono::milliseconds;

// One step of a case: an input at a time, or (no input) time passing to `at`.
struct Step {
  std::optional<RawInput> input;
  int at = 0;
};
Step Char(char32_t c, int at = 0) {
  return Step{RawInput::Char(c), at};
}
Step Key(int v, int at = 0) {
  return Step{RawInput::Key(v), at};
}
Step Quiet(int at) {
  return Step{std::nullopt, at};
}

struct Case {
  const char* name;
  std::vector<Step> steps;
  std::vector<kit::KeyEvent> expected;
};

// The position is 0, 0, so the table also checks that keys other than mouse actions carry no
// column.
std::vector<kit::KeyEvent> Codes(std::initializer_list<int> codes) {
  std::vector<kit::KeyEvent> out;
  for (int c : codes) out.push_back(kit::KeyEvent{c, 0, 0});
  return out;
}

TEST(InputDecoder, DecodesTheTable) {
  using namespace kit::key;
  namespace raw = kit::raw;
  // The times matter around the wait of 60 ms: at 59 a lone Esc is still held, at 60 it comes out.
  // An 's' at 5 joins it as Alt+S, but at 61 it is a key of its own. The euro sign has no place in
  // CP437, so three characters go in and only 130 and 156 come out.
  const Case cases[] = {
      {"plain letters", {Char('a'), Char('Z'), Char('5')}, Codes({'a', 'Z', '5'})},
      {"enter as CR, LF and keypad",
       {Char('\r'), Char('\n'), Key(raw::Enter)},
       Codes({Enter, Enter, Enter})},
      {"backspace as DEL, BS and key",
       {Char(127), Char(8), Key(raw::Backspace)},
       Codes({Backspace, Backspace, Backspace})},
      {"tab and shift+tab", {Char('\t'), Key(raw::ShiftTab)}, Codes({Tab, ShiftTab})},
      {"function keys",
       {Key(raw::F0 + 1), Key(raw::F0 + 2), Key(raw::F0 + 10)},
       Codes({F1, F2, F10})},
      {"moving keys",
       {Key(raw::Home), Key(raw::End), Key(raw::PageUp), Key(raw::PageDown), Key(raw::Up),
        Key(raw::Down), Key(raw::Left), Key(raw::Right), Key(raw::Insert), Key(raw::Delete)},
       Codes({Home, End, PageUp, PageDown, Up, Down, Left, Right, Insert, Delete})},
      {"home and end of other keyboards",
       {Key(raw::Find), Key(raw::Select), Key(raw::KeypadA1), Key(raw::KeypadC1)},
       Codes({Home, End, Home, End})},
      {"unknown function key is dropped", {Key(0777), Char('x')}, Codes({'x'})},
      {"characters in CP437", {Char(U'é'), Char(U'£'), Char(U'€')}, Codes({130, 156})},
      {"alt+letter is Esc then a letter at once", {Char(27, 0), Char('s', 5)}, Codes({Alt('S')})},
      {"alt+capital letter", {Char(27, 0), Char('M', 1)}, Codes({Alt('M')})},
      {"lone Esc is held until its wait is over", {Char(27, 0), Quiet(59)}, Codes({})},
      {"lone Esc comes out when the wait is over", {Char(27, 0), Quiet(60)}, Codes({Esc})},
      {"a letter after the wait is a plain letter",
       {Char(27, 0), Char('s', 61)},
       Codes({Esc, 's'})},
      {"Esc then a digit is two keys", {Char(27, 0), Char('1', 2)}, Codes({Esc, '1'})},
      {"Esc then a function key is two keys", {Char(27, 0), Key(raw::F0 + 1, 2)}, Codes({Esc, F1})},
      {"Esc Esc then the wait", {Char(27, 0), Char(27, 1), Quiet(61)}, Codes({Esc, Esc})},
      {"Esc Esc s gives Esc and Alt+S",
       {Char(27, 0), Char(27, 1), Char('s', 2)},
       Codes({Esc, Alt('S')})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own decoder, so an Esc still held at the end of one cannot join the first
    // letter of the next.
    InputDecoder d(Ms(60));
    for (const Step& s : c.steps) {
      if (s.input)
        d.feed(*s.input, Ms(s.at));
      else
        d.tick(Ms(s.at));
    }
    std::vector<kit::KeyEvent> got;
    while (auto e = d.take()) got.push_back(*e);
    // A wrong count ends the test here, since the loop below indexes both lists by the same
    // number.
    ASSERT_EQ(got.size(), c.expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].code, c.expected[i].code) << "key " << i;
      EXPECT_EQ(got[i].col, c.expected[i].col) << "key " << i;
    }
  }
}

TEST(InputDecoder, MouseActionsCarryOneBasedPositions) {
  struct MouseCase {
    MouseAction action;
    int code;
  };
  const MouseCase cases[] = {{MouseAction::LeftClick, kit::key::LeftClick},
                             {MouseAction::RightClick, kit::key::RightClick},
                             {MouseAction::DoubleClick, kit::key::DoubleClick}};
  for (const auto& c : cases) {
    InputDecoder d(Ms(60));
    // Raw positions count from 0 and events from 1, so column 0, row 24 comes out as column 1, row
    // 25, the last row of the screen.
    d.feed(RawInput::Click(c.action, 0, 24), Ms(0));
    const auto e = d.take();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->code, c.code);
    EXPECT_EQ(e->col, 1);
    EXPECT_EQ(e->row, 25);
  }
}

// The pace of typing reaches the widgets through the keys' times, never a clock of theirs.
TEST(InputDecoder, KeysCarryTheTimeTheyCameAt) {
  InputDecoder d(Ms(60));
  d.feed(RawInput::Char('a'), Ms(5));
  d.feed(RawInput::Key(kit::raw::Down), Ms(700));
  d.feed(RawInput::Char(27), Ms(900));
  // The tick comes late, at 1000, but the Esc carries the moment its wait ended, 900 + 60 = 960.
  // Its time thus does not depend on how often the decoder is ticked.
  d.tick(Ms(1000));
  std::vector<std::pair<int, long>> got;
  while (auto e = d.take()) got.emplace_back(e->code, static_cast<long>(e->at.count()));
  const std::vector<std::pair<int, long>> expected = {
      {'a', 5}, {kit::key::Down, 700}, {kit::key::Esc, 960}};
  EXPECT_EQ(got, expected);
}

// The deadline is a point in time, not a remaining wait: an Esc fed at 100 gives 160. It is empty
// while no Esc is held, so test it before reading it.
TEST(InputDecoder, DeadlineTellsWhenAHeldEscIsDecided) {
  InputDecoder d(Ms(60));
  EXPECT_FALSE(d.deadline());
  d.feed(RawInput::Char(27), Ms(100));
  ASSERT_TRUE(d.deadline());
  EXPECT_EQ(d.deadline()->count(), 160);
  EXPECT_FALSE(d.take());
  // Reaching the deadline exactly is enough to release the Esc, and the deadline is gone before
  // the key has been taken.
  d.tick(Ms(160));
  EXPECT_FALSE(d.deadline());
  EXPECT_EQ(d.take()->code, kit::key::Esc);
}

}  // namespace
