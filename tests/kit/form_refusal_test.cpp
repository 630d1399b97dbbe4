// Keys a number field refuses are never dropped silently: each one sounds the bell and
// leaves the value as it was. A field that refuses its whole value keeps the focus.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "form_fixture.h"

namespace {

using form_test::Amount;
using form_test::Button;
using form_test::ColourLook;
using form_test::MonoLook;
using form_test::Rig;
using form_test::Text;
namespace key = kit::key;

// Starts from a plain text field and changes only its kind, so width is also the number of
// characters it can hold.
kit::ItemSpec Integer(int width) {
  kit::ItemSpec item = Text(" Age : ", 56, 5, width);
  item.kind = kit::ItemKind::Integer;
  return item;
}

TEST(FormRefusal, NumberFieldsSoundTheBellForEveryKeyTheyRefuse) {
  const struct {
    const char* name;
    kit::ItemSpec item;
    const char* typed;
    // The value read back after Esc. Amounts are filled out to two decimals: "1..5" loses its
    // second point and reads 1.50.
    const char* value;
    // One bell for each refused character: "123456" in a width of 4 keeps 1234 and rings for 5 and
    // for 6.
    int bells;
  } cases[] = {
      {"integer: a letter", Integer(4), "1a2", "12", 1},
      {"integer: a point", Integer(4), "1.5", "15", 1},
      {"integer: past its width", Integer(4), "123456", "1234", 2},
      {"integer: a sign after a digit", Integer(4), "1-", "1", 1},
      {"amount: a fifth integer digit", Amount(" Due : ", 27, 10, 4, 2), "12345", "1234.00", 1},
      {"amount: a third decimal", Amount(" Due : ", 27, 10, 4, 2), "1.259", "1.25", 1},
      {"amount: a second point", Amount(" Due : ", 27, 10, 4, 2), "1..5", "1.50", 1},
      {"amount: a letter", Amount(" Due : ", 27, 10, 4, 2), "x12", "12.00", 1},
      {"amount: all taken", Amount(" Due : ", 27, 10, 4, 2), "-12.50", "-12.50", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig(MonoLook());
    kit::Form form(rig.ui, {c.item});
    rig.backend.pushText(c.typed);
    rig.backend.push(key::Esc);
    form.run();
    EXPECT_EQ(form.value(0), c.value);
    EXPECT_EQ(rig.backend.bells(), c.bells);
  }
}

// A takes only an empty value or "OK"; B is a plain field; then a Save button.
std::vector<kit::ItemSpec> CheckedItems() {
  // The width of 2 matters: "xy" fills the field, so a third character counts as one of the ways
  // to leave it.
  kit::ItemSpec a = Text(" A : ", 10, 2, 2);
  // Status and refusal are both 8 characters long, so one fully covers the other on the bottom
  // row.
  a.status = "Type A  ";
  // Taking the empty value lets a user clear a refused entry and move on.
  a.accepts = [](std::string_view value) { return value.empty() || value == "OK"; };
  a.refusal = "Not an A";
  return {a, Text(" B : ", 10, 3, 5), Button(" ~S~ave ", 10, 6, 9, key::Alt('S'))};
}

TEST(FormRefusal, AFieldThatRefusesItsValueKeepsTheFocusWhicheverWayTheUserLeaves) {
  const struct {
    const char* name;
    int code;
    int col = 0, row = 0;
  } ways[] = {
      {"Tab", key::Tab},
      {"Shift+Tab", key::ShiftTab},
      {"Enter", key::Enter},
      {"Down", key::Down},
      {"F10", key::F10},
      {"the button's hot key", key::Alt('S')},
      {"a click on another field", key::LeftClick, 12, 3},
      {"a click on the button", key::LeftClick, 12, 6},
      {"a character past the full field", 'z'},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    Rig rig(ColourLook());
    kit::Form form(rig.ui, CheckedItems());
    rig.backend.pushText("xy");
    rig.backend.pushClick(way.code, way.col, way.row);
    // Esc skips the check on the value, so the run ends as Escaped with the refused text still in
    // the field.
    rig.backend.push(key::Esc);  // Esc always leaves
    EXPECT_EQ(form.run(), kit::Escaped);
    EXPECT_EQ(form.focus(), 0u);
    // Typed letters read back in upper case, which is also why "ok" passes the check for "OK" in
    // the next test.
    EXPECT_EQ(form.value(0), "XY");
    // The extra z must not spill into B when A refuses to let go.
    EXPECT_EQ(form.value(1), "");
    // The attempt to leave rings once; the Esc after it adds no bell.
    EXPECT_EQ(rig.backend.bells(), 1);
    EXPECT_EQ(rig.seenText(13, 25, 8), "Not an A");
  }
}

TEST(FormRefusal, AValueTheFieldTakesLetsTheFocusGoAndTheRefusalIsBlanked) {
  for (const std::string_view retyped : {"ok", ""}) {  // mended, or cleared
    SCOPED_TRACE(retyped);
    Rig rig(ColourLook());
    kit::Form form(rig.ui, CheckedItems());
    rig.backend.pushText("xy");
    rig.backend.push(key::Tab);  // refused
    // Two Backspaces empty the field, which holds exactly "xy" because the refused Tab left it
    // unchanged.
    rig.backend.push(key::Backspace);
    rig.backend.push(key::Backspace);
    rig.backend.pushText(retyped);
    rig.backend.push(key::Tab);
    rig.backend.push(key::F10);
    EXPECT_EQ(form.run(), kit::Finished);
    // Filling the field with "ok" doesn't move on by itself. If it did, the Tab would have carried
    // the focus past B to the button at index 2.
    EXPECT_EQ(form.focus(), 1u);
    EXPECT_EQ(rig.backend.bells(), 1);
    // B has no status of its own, so the 8 cells of the refusal must be blank.
    EXPECT_EQ(rig.seenText(13, 25, 8), "        ");
  }
}

}  // namespace
