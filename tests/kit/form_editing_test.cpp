// The editing rules of fields, without a screen: a row gives a field, its value and
// cursor, the keys pressed, and what the value and cursor must be afterwards.
#include <gtest/gtest.h>

#include <vector>

#include "form_fixture.h"
#include "kit/field_editing.h"

namespace {

using form_test::Amount;
using form_test::Picture;
using form_test::Text;
using kit::field::EditState;
namespace key = kit::key;

// Starts from a text item, so only the kind sets it apart. With no range given it refuses a minus
// sign: "-1a.2" leaves "12" and three refusals.
kit::ItemSpec Integer(int width) {
  kit::ItemSpec item = Text("", 1, 1, width);
  item.kind = kit::ItemKind::Integer;
  return item;
}

// An integer that a signed byte holds.
kit::ItemSpec ByteInteger() {
  // Four columns just hold "-128", so in the rows below the range does the refusing, not the
  // width. After "20" another 0 would make 200 and is refused; "-12" refuses 9, as -129 is too
  // low, but takes 8.
  kit::ItemSpec item = Integer(4);
  item.minimum = -128;
  item.maximum = 127;
  return item;
}

// Typed characters as keys, then more keys.
std::vector<int> Keys(std::string_view typed, std::vector<int> more = {}) {
  // The typed characters come first. A row that needs editing keys before its typing passes an
  // empty text with those keys and adds a second list with the operator below.
  std::vector<int> keys(typed.begin(), typed.end());
  keys.insert(keys.end(), more.begin(), more.end());
  return keys;
}

// Joins lists in the order they are pressed: six backspaces plus Keys("0815") clears first and
// then types.
std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// One row of the table: the state before, the keys, and the state after.
struct EditCase {
  const char* name;
  kit::ItemSpec item;
  // May be longer than the item is wide; what lies beyond the width has to survive the editing.
  std::string value;
  // An index into the value, not a screen column. For a picture it counts digits without the
  // literals, so it is 4 after 0514 though a slash lies between.
  std::size_t cursor;
  bool insert;
  std::vector<int> keys;
  std::string wantValue;
  std::size_t wantCursor;
  // Counts refused characters only; an editing key that finds nothing to do adds nothing.
  int wantRefused;
};

// Plays the keys on one state, as a form would but without focus or screen, and returns how many
// characters were refused. A refusal does not stop the run, so later keys show that the field
// still works.
int Apply(const kit::ItemSpec& item, EditState& state, const std::vector<int>& keys) {
  int refused = 0;
  for (int k : keys) {
    switch (k) {
      case key::Backspace:
        kit::field::EraseBeforeCursor(item, state);
        break;
      case key::Delete:
        kit::field::EraseAtCursor(item, state);
        break;
      case key::Left:
        kit::field::MoveLeft(state);
        break;
      case key::Right:
        // Needs the item, because the limit depends on it: nine presses in an empty date stop at
        // index 7, while a time holding "17" stops at 2.
        kit::field::MoveRight(item, state);
        break;
      case key::Home:
        kit::field::MoveHome(state);
        break;
      case key::End:
        // Trailing blanks do not count as text, so "ab c  " gives 4, not 6.
        kit::field::MoveEnd(item, state);
        break;
      default:
        // Every key without a case above is cut to a byte and typed, so a row may use no other
        // special key.
        if (!kit::field::TypeCharacter(item, state, static_cast<std::uint8_t>(k))) ++refused;
    }
  }
  return refused;
}

// Wider than the fields it is used with, so typing ANN into 25 columns must leave all 32
// characters in place. It and the two items below must stay above the table, which copies them
// during start-up in order of definition.
const std::string kBlank(32, ' ');
// The value holds the eight digits without the slashes, so the field is full at 8 although it is
// 10 columns wide.
const kit::ItemSpec kDate = Picture("", 1, 1, "##/##/####");
// Closing up makes erasing remove a position instead of blanking it: backspace at 2 turns "1740"
// into "140", whereas in a date, at 3, "05141990" becomes "05 41990".
const kit::ItemSpec kTime = [] {
  kit::ItemSpec item = Picture("", 1, 1, "##:##");
  item.closesUp = true;
  return item;
}();

// Cursor and refusals are worked out key by key. Typing 123456.789 into five digits and two
// decimals refuses the 6 and the 9, leaving "12345.78", cursor 8 and 2 refusals. Three Rights over
// "ab" reach index 3, so an x there first needs one blank at index 2 and gives "ab x".
const EditCase kEditCases[] = {
    {"overwrite keeps the blank-state spaces behind the text", Text("", 1, 1, 25), kBlank, 0, false,
     Keys("ANN"), "ANN" + std::string(29, ' '), 3, 0},
    {"overwrite replaces at the cursor", Text("", 1, 1, 10), "abcdef", 2, false, Keys("XY"),
     "abXYef", 4, 0},
    {"a full field refuses more", Text("", 1, 1, 3), "", 0, false, Keys("abcd"), "abc", 3, 1},
    {"typing past the text pads with blanks", Text("", 1, 1, 5), "ab", 0, false,
     Keys("", {key::Right, key::Right, key::Right}) + Keys("x"), "ab x", 4, 0},
    {"insert pushes a trailing blank out", Text("", 1, 1, 5), "ab   ", 0, true, Keys("X"), "Xab  ",
     1, 0},
    {"insert keeps leftovers beyond the width", Text("", 1, 1, 3), "ab" + std::string(5, ' '), 0,
     true, Keys("X"), "Xab" + std::string(4, ' '), 1, 0},
    {"insert refuses to push a character out", Text("", 1, 1, 5), "abcde", 2, true, Keys("X"),
     "abcde", 2, 1},
    {"backspace closes up text", Text("", 1, 1, 10), "abc", 3, false, Keys("", {key::Backspace}),
     "ab", 2, 0},
    {"delete closes up text", Text("", 1, 1, 10), "abc  ", 0, false, Keys("", {key::Delete}),
     "bc  ", 0, 0},
    {"end goes after the text", Text("", 1, 1, 10), "ab c  ", 0, false, Keys("", {key::End}),
     "ab c  ", 4, 0},
    {"picture takes digits only", kDate, "", 0, false, Keys("05a14"), "0514", 4, 1},
    {"picture over the blank state keeps the rest", kDate, kBlank, 0, false, Keys("051419901"),
     "05141990" + std::string(24, ' '), 8, 1},
    {"picture backspace empties a position in the middle", kDate, "05141990", 3, false,
     Keys("", {key::Backspace}), "05 41990", 2, 0},
    {"picture backspace at the end shortens", kDate, "05141990", 8, false,
     Keys("", {key::Backspace}), "0514199", 7, 0},
    {"picture right stops at the last position", kDate, "", 0, false,
     Keys("", std::vector<int>(9, key::Right)) + Keys("7"), "       7", 8, 0},
    {"a time clears with backspace from its end", kTime, "1740", 4, false,
     Keys("", std::vector<int>(6, key::Backspace)), "", 0, 0},
    {"a time's backspace in the middle closes up", kTime, "1740", 2, false,
     Keys("", {key::Backspace}), "140", 1, 0},
    {"a time's delete closes up", kTime, "1740", 1, false, Keys("", {key::Delete}), "140", 1, 0},
    {"a time's end and right stop after its digits", kTime, "17", 0, false,
     Keys("", {key::End, key::Home, key::Right, key::Right, key::Right}), "17", 2, 0},
    {"a time's end goes after a whole time", kTime, "1740", 0, false, Keys("", {key::End}), "1740",
     4, 0},
    {"a time typed anew after clearing", kTime, "1740", 4, false,
     Keys("", std::vector<int>(4, key::Backspace)) + Keys("0815"), "0815", 4, 0},
    {"amount limits integer digits and decimals", Amount("", 1, 1, 5, 2), "", 0, false,
     Keys("123456.789"), "12345.78", 8, 2},
    {"amount takes one point", Amount("", 1, 1, 5, 2), "", 0, false, Keys("1.2."), "1.2", 3, 1},
    {"amount takes a sign only in front", Amount("", 1, 1, 5, 2), "", 0, false, Keys("-5-"), "-5",
     2, 1},
    {"amount refuses letters", Amount("", 1, 1, 5, 2), "", 0, false, Keys("4x"), "4", 1, 1},
    {"a too-wide amount can be shortened, not lengthened", Amount("", 1, 1, 3, 2), "1234.50", 7,
     false, Keys("", {key::Backspace}) + Keys("9"), "1234.5", 6, 1},
    {"amount insert in the middle", Amount("", 1, 1, 5, 2), "15.00", 1, true, Keys("2"), "125.00",
     2, 0},
    {"integer takes digits only", Integer(4), "", 0, false, Keys("-1a.2"), "12", 2, 3},
    {"integer within its range", ByteInteger(), "", 0, false, Keys("0127"), "0127", 4, 0},
    {"integer refuses a digit that passes its maximum", ByteInteger(), "", 0, false, Keys("200"),
     "20", 2, 1},
    {"integer overwrite past its maximum", ByteInteger(), "127", 0, false, Keys("2"), "127", 0, 1},
    {"integer refuses a digit that passes its minimum", ByteInteger(), "-12", 3, false, Keys("98"),
     "-128", 4, 1},
    {"negative integer from outside takes a digit", ByteInteger(), "-2", 2, false, Keys("5"), "-25",
     3, 0},
};

TEST(FieldEditing, KeysChangeValueAndCursor) {
  for (const EditCase& c : kEditCases) {
    SCOPED_TRACE(c.name);
    // A fresh copy for each row, so no edit reaches the table or the next row.
    EditState state{c.value, c.cursor, c.insert};
    const int refused = Apply(c.item, state, c.keys);
    EXPECT_EQ(state.value, c.wantValue);
    // Checked apart from the value, since a refused character must leave the cursor where it was
    // too.
    EXPECT_EQ(state.cursor, c.wantCursor);
    EXPECT_EQ(refused, c.wantRefused);
  }
}

TEST(FieldEditing, CursorStart) {
  struct Case {
    const char* name;
    kit::ItemSpec item;
    std::string value;
    kit::CursorStart start;
    std::size_t want;
  };
  // After the text means the next free position, but a full field keeps the cursor on its last
  // one: "abc" in three columns gives 2, and "100.00" in six gives 5. Two rows differ: a whole
  // time gives 4, behind its digits, and an amount wider than its field gives 7, its own end.
  const Case cases[] = {
      {"first position", Text("", 1, 1, 10), "abc", kit::CursorStart::FirstPosition, 0},
      {"after the text", Text("", 1, 1, 10), "abc", kit::CursorStart::AfterText, 3},
      {"after a full text stays inside", Text("", 1, 1, 3), "abc", kit::CursorStart::AfterText, 2},
      {"blank state counts as empty", Text("", 1, 1, 25), kBlank, kit::CursorStart::AfterText, 0},
      {"picture after the digits", kDate, "0514", kit::CursorStart::AfterText, 4},
      {"full picture stays inside", kDate, "05141990  ", kit::CursorStart::AfterText, 7},
      {"a whole time: after its digits", kTime, "1740", kit::CursorStart::AfterText, 4},
      {"amount after the text", Amount("", 1, 1, 3, 2), "85.00", kit::CursorStart::AfterText, 5},
      {"full amount stays inside", Amount("", 1, 1, 3, 2), "100.00", kit::CursorStart::AfterText,
       5},
      {"too-wide amount: at its end", Amount("", 1, 1, 3, 2), "1234.50",
       kit::CursorStart::AfterText, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(kit::field::StartCursor(c.item, c.value, c.start), c.want);
  }
}

TEST(FieldEditing, NormaliseAmount) {
  struct Case {
    const char* text;
    int decimals;
    const char* want;
  };
  // Only a text that fits the decimals is rewritten. "12.345" at two decimals comes back as it is,
  // neither rounded nor cut, and so do "abc", "-" and "."; an empty text does not become zero.
  const Case cases[] = {
      {"50", 2, "50.00"}, {".5", 2, "0.50"},       {"-3.5", 2, "-3.50"},     {"", 2, ""},
      {"abc", 2, "abc"},  {"12.345", 2, "12.345"}, {" 7 ", 2, "7.00"},       {"-", 2, "-"},
      {".", 2, "."},      {"5.", 0, "5"},          {"1234.5", 2, "1234.50"}, {"85.00", 2, "85.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(kit::field::NormaliseAmount(c.text, c.decimals), c.want);
  }
}

TEST(FieldEditing, NumberValueOfAFieldsText) {
  struct Case {
    const char* text;
    long double want;
  };
  // A text counts as a number as a whole or not at all: "12a" gives 0, not 12. The L suffix
  // matters, as 1999.98 has no exact binary form and a double literal could differ from the long
  // double.
  const Case cases[] = {
      {"85.00", 85.0L},      {" 7 ", 7.0L}, {"-20.00", -20.0L}, {".5", 0.5L},
      {"1999.98", 1999.98L}, {"", 0.0L},    {"  ", 0.0L},       {"-", 0.0L},
      {".", 0.0L},           {"abc", 0.0L}, {"1.2.3", 0.0L},    {"12a", 0.0L},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Compares exactly, with no tolerance, so a result rounded through a narrower type would fail
    // where long double is wider.
    EXPECT_EQ(kit::field::NumberValue(c.text), c.want);
  }
}

}  // namespace
