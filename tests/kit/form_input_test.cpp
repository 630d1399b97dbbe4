// Typing into forms as the user sees it: pictures, the colour and monochrome looks,
// amounts, the key-pressed hook setting values while the form runs, insert mode.
#include <gtest/gtest.h>

#include <vector>

#include "form_fixture.h"
#include "kit/field_view.h"
#include "kit/message_box.h"

namespace {

using form_test::Amount;
using form_test::Button;
using form_test::ColourLook;
using form_test::Hooked;
using form_test::MonoLook;
using form_test::Picture;
using form_test::Rig;
using form_test::Text;
namespace key = kit::key;

const std::string kDot(1, static_cast<char>(250));

TEST(FormInput, PictureTakesDigitsAndTheCursorSkipsLiterals) {
  Rig rig;
  std::vector<int> cursorCols;
  kit::Form form(rig.ui, {Picture(" Start : ", 17, 4, "##/##/####")}, Hooked([&](kit::Form&, int) {
                   cursorCols.push_back(rig.ui.screen().cursorCol());
                 }));
  rig.backend.pushText("05a141990");
  rig.backend.push(key::Esc);
  form.run();
  EXPECT_EQ(form.value(0), "05141990");
  EXPECT_EQ(rig.backend.bells(), 1) << "the letter is refused";
  EXPECT_EQ(rig.text(17, 4, 10), "05/14/1990");
  // Before each key: 0 at 17, 5 at 18, 'a' refused, 1 after the slash at 20, ...
  EXPECT_EQ(cursorCols, (std::vector<int>{17, 18, 20, 20, 21, 23, 24, 25, 26, 26}));
}

TEST(FormInput, ColourLookConvertsAndAdvancesMonochromeDoesNeither) {
  struct Case {
    const char* name;
    kit::FormLook look;
    std::string wantA, wantB;
    int wantBells;
    int wantCursorCol;  // where the cursor stood when the form started
    std::string wantShownB;
  };
  const Case cases[] = {
      {"colour", ColourLook(), "ABC", "DY", 0, 10, "DY   "},
      {"monochrome", MonoLook(), "zab", "xy", 2, 11, "xy" + kDot + kDot + kDot},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig(c.look);
    std::vector<int> cursorCols;
    kit::Form form(
        rig.ui, {Text(" A : ", 10, 2, 3), Text(" B : ", 10, 3, 5)},
        Hooked([&](kit::Form&, int) { cursorCols.push_back(rig.ui.screen().cursorCol()); }));
    form.setValue(0, "z");
    form.setValue(1, "xy");
    rig.backend.pushText("abcd");
    rig.backend.push(key::Esc);
    form.run();
    EXPECT_EQ(form.value(0), c.wantA);
    EXPECT_EQ(form.value(1), c.wantB);
    EXPECT_EQ(rig.backend.bells(), c.wantBells);
    EXPECT_EQ(cursorCols.front(), c.wantCursorCol);
    EXPECT_EQ(rig.text(10, 3, 5), c.wantShownB);
  }
}

// A full field keeps the focus: Tab then moves exactly one field, and a character typed
// into it goes on to the next field as if Tab had come first (the hook sees that Tab).
TEST(FormInput, AFullFieldWaitsForTheNextCharacter) {
  struct Case {
    const char* name;
    kit::FormLook look;
    std::vector<int> keys;
    std::string wantA, wantB, wantC;
    int wantHookTabs;
  };
  const Case cases[] = {
      {"Tab after a full field", ColourLook(), {'1', '2', key::Tab, '3'}, "12", "3", "", 1},
      {"a character after a full field", ColourLook(), {'1', '2', '3', '4'}, "12", "34", "", 1},
      {"full twice over", ColourLook(), {'1', '2', '3', '4', '5'}, "12", "34", "5", 2},
      {"a refused character still moves on", ColourLook(), {'1', '2', 'x', '3'}, "12", "3", "", 1},
      {"monochrome never moves", MonoLook(), {'1', '2', '3', key::Tab, '4'}, "12", "4", "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig(c.look);
    int hookTabs = 0;
    kit::Form form(
        rig.ui,
        {Picture(" A : ", 10, 2, "##"), Picture(" B : ", 10, 3, "##"), Text(" C : ", 10, 4, 5)},
        Hooked([&](kit::Form&, int k) { hookTabs += k == key::Tab ? 1 : 0; }));
    for (int k : c.keys) rig.backend.push(k);
    rig.backend.push(key::Esc);
    form.run();
    EXPECT_EQ(form.value(0), c.wantA);
    EXPECT_EQ(form.value(1), c.wantB);
    EXPECT_EQ(form.value(2), c.wantC);
    EXPECT_EQ(hookTabs, c.wantHookTabs);
  }
}

// The character after a full last field goes to the button after it, which takes none.
TEST(FormInput, ACharacterPassedToAButtonIsDropped) {
  Rig rig(ColourLook());
  kit::Form form(rig.ui, {Picture(" A : ", 10, 2, "##"), Button(" OK ", 10, 4, 9)});
  rig.backend.pushText("123");
  rig.backend.push(key::Enter);
  EXPECT_EQ(form.run(), 9);
  EXPECT_EQ(form.value(0), "12");
}

TEST(FormInput, UpperCaseItemConvertsWhateverTheLook) {
  Rig rig(MonoLook());
  kit::ItemSpec item = Text(" Path : ", 45, 19, 20);
  item.upperCase = true;
  kit::Form form(rig.ui, {item});
  rig.backend.pushText("d:\\daycare");
  rig.backend.push(key::Esc);
  form.run();
  EXPECT_EQ(form.value(0), "D:\\DAYCARE");
}

TEST(FormInput, InsertModeFieldRefusesTheTwentyFirstCharacter) {
  Rig rig(MonoLook());
  kit::ItemSpec path = Text(" Enter The Destination Drive And Path : ", 45, 19, 20);
  path.insertMode = true;
  path.upperCase = true;
  kit::Form form(rig.ui, {path, Button("INSTALL", 70, 20, 9)});
  form.setValue(0, "C:\\BRELO");
  rig.backend.pushText("\\daycare\\more");  // 13 more: the last one does not fit
  rig.backend.push(key::Home);
  rig.backend.pushText("x");  // would push the last character out
  rig.backend.push(key::Insert);
  rig.backend.pushText("d");  // overwrites now
  rig.backend.push(key::F10);
  EXPECT_EQ(form.run(), kit::Finished);
  EXPECT_EQ(form.value(0), "D:\\BRELO\\DAYCARE\\MOR");
  EXPECT_EQ(rig.backend.bells(), 2);
}

TEST(FormInput, EraseOnFirstKey) {
  struct Case {
    const char* name;
    bool erase;
    std::vector<int> keys;
    std::string want;
  };
  const Case cases[] = {
      {"a digit first erases", true, {'5'}, "5.00"},
      {"a point first erases", true, {'.', '5'}, "0.50"},
      {"a refused key keeps the rule for the next", true, {'x', '7'}, "7.00"},
      {"a cursor key first edits in place", true, {key::Left, '5'}, "85.05"},
      {"Tab away and back erases again", true, {'1', key::Tab, key::Tab, '2'}, "2.00"},
      {"without the rule the value stays", false, {'5'}, "85.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig(MonoLook());
    kit::ItemSpec hours = Amount("MONDAY    : ", 14, 2, 4, 2);
    hours.eraseOnFirstKey = c.erase;
    kit::Form form(rig.ui, {hours, Button("Continue", 13, 16, 11)});
    form.setValue(0, "85.00");
    for (int k : c.keys) rig.backend.push(k);
    rig.backend.push(key::Esc);
    form.run();
    EXPECT_EQ(form.value(0), c.want);
  }
}

TEST(FormInput, AmountIsNormalisedOnLeavingAndEmptyStaysEmpty) {
  Rig rig(MonoLook());
  kit::Form form(rig.ui, {Amount(" Amount Due :  $", 27, 10, 3, 2),
                          Amount(" Amount Past Due :  $", 27, 11, 3, 2)});
  rig.backend.pushText("50");
  rig.backend.push(key::Tab);
  rig.backend.push(key::Tab);
  rig.backend.push(key::Esc);
  form.run();
  EXPECT_EQ(form.value(0), "50.00");
  EXPECT_EQ(form.value(1), "");
  EXPECT_EQ(rig.text(27, 10, 6), kDot + "50.00");
  EXPECT_EQ(rig.text(27, 11, 6), std::string(6, static_cast<char>(250)));
}

// The invoice hook: on Tab it reads the amounts and sets the total, also into a field that
// is too narrow for it, and the value it set is what the caller reads back.
TEST(FormInput, KeyHookSetsValuesWhileTheFormRuns) {
  Rig rig(MonoLook());
  kit::Form form(rig.ui,
                 {Amount(" Due : ", 27, 10, 3, 2), Amount(" Past : ", 27, 11, 3, 2),
                  Amount(" Total : ", 27, 12, 3, 2)},
                 Hooked([](kit::Form& self, int k) {
                   if (k != key::Tab) return;
                   const double total =
                       std::stod("0" + self.value(0)) + std::stod("0" + self.value(1));
                   char text[32];
                   std::snprintf(text, sizeof text, "%.2f", total);
                   self.setValue(2, text);
                 }));
  form.setValue(1, "999.50");
  rig.backend.pushText("500");
  rig.backend.push(key::Tab);
  rig.backend.push(key::Esc);
  form.run();
  EXPECT_EQ(form.value(0), "500.00");
  EXPECT_EQ(form.value(2), "1499.50") << "a value wider than its field is kept whole";
  const std::string moreLeft(1, static_cast<char>(kit::field::kMoreLeft));
  EXPECT_EQ(rig.text(27, 12, 6), moreLeft + "99.50") << "and shown as cut";
}

TEST(FormInput, KeyHookMaySetTheFocusedField) {
  Rig rig(MonoLook());
  kit::Form form(rig.ui, {Text(" Name : ", 20, 3, 10)}, Hooked([](kit::Form& self, int k) {
                   if (k == key::F2) self.setValue(0, "HELLO");
                 }));
  rig.backend.pushText("abc");
  rig.backend.push(key::F2);
  rig.backend.pushText("!");
  rig.backend.push(key::Esc);
  form.run();
  EXPECT_EQ(form.value(0), "HEL!O");
  EXPECT_EQ(rig.text(20, 3, 5), "HEL!O");
}

TEST(FormInput, KeyHookMayDeactivateTheFocusedItem) {
  Rig rig(MonoLook());
  kit::Form form(rig.ui, {Text(" A : ", 20, 3, 10), Text(" B : ", 20, 4, 10)},
                 Hooked([](kit::Form& self, int k) {
                   if (k == key::F2) self.setActive(0, false);
                 }));
  rig.backend.push(key::F2);
  rig.backend.pushText("b");
  rig.backend.push(key::Esc);
  form.run();
  EXPECT_EQ(form.value(0), "");
  EXPECT_EQ(form.value(1), "b");
}

// The hook is the form's own: the keys of a box shown over the form (F1's help) are the
// box's, and the hook sees the form's keys again once it is closed.
TEST(FormInput, KeyHookSeesNoneOfTheKeysOfABoxOverTheForm) {
  Rig rig(MonoLook());
  std::vector<int> seen;
  kit::FormOptions options = Hooked([&](kit::Form&, int k) { seen.push_back(k); });
  options.helpKey = true;
  options.help = [&](int) { kit::ShowMessageBox(rig.ui, "Help", {"Some help"}); };
  kit::Form form(rig.ui, {Text(" A : ", 20, 3, 10)}, options);
  for (int k : {key::F1, key::Tab, key::Enter, int{'x'}, key::Esc}) rig.backend.push(k);
  form.run();
  EXPECT_EQ(seen, (std::vector<int>{key::F1, 'x', key::Esc}));
  EXPECT_EQ(form.value(0), "x");
}

// A piece of the child form on a monochrome display, the user on the second field.

}  // namespace
