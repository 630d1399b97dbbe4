// How forms look: labels right-aligned before their fields with highlighted letters, the
// colour of each part, fill characters, picture literals and numbers that do not fit.
#include <gtest/gtest.h>

#include "form_fixture.h"
#include "kit/field_view.h"
#include "kit/window.h"

namespace {

using form_test::Amount;
using form_test::Button;
using form_test::Picture;
using form_test::Rig;
using form_test::Text;

// Fill that the expected texts show in empty positions; ViewField is given the same number, 250,
// below. The cast is there because 250 does not fit a signed char.
const std::string kDot(1, static_cast<char>(250));

TEST(MergePicture, PutsValueIntoPlaceholders) {
  struct Case {
    const char* value;
    const char* picture;
    char fill;
    const char* want;
  };
  const Case cases[] = {
      {"05141990", "##/##/####", ' ', "05/14/1990"},
      {"051419", "##/##/####", ' ', "05/14/19  "},
      {"", "##/##/####", ' ', "  /  /    "},
      {"                                ", "##/##/####", ' ', "  /  /    "},
      {"12345678", "#-(###)-###-####", ' ', "1-(234)-567-8   "},
      {"05 4", "##/##", '*', "05/*4"},
      {"1234567", "#####", '.', "12345"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(kit::MergePicture(c.value, c.picture, c.fill), c.want);
  }
}

TEST(FieldView, CellsOfEachKind) {
  struct Case {
    const char* name;
    kit::ItemSpec item;
    std::string value;
    bool editing;
    std::size_t cursor;
    std::string wantText;
    std::size_t wantCursorCell;
  };
  // A marker takes up one of the field's own cells, so a cut value shows one character fewer than
  // the width.
  const std::string more_left(1, static_cast<char>(kit::field::kMoreLeft));
  const std::string more_right(1, static_cast<char>(kit::field::kMoreRight));
  // Amount with 3 and 2 digits is six cells wide, counting the point, but 1234.50 needs seven.
  // Unedited, it keeps its end behind the left marker. Edited with the cursor at 7, it gives up
  // one more character so that the cursor has an empty cell, number 5, after the text. With the
  // cursor at 0 the start is shown and the marker moves to the right. In a picture the cursor
  // counts digits: position 2 is cell 3, because the slash fills cell 2.
  const Case cases[] = {
      {"text fills after its last character", Text("", 1, 1, 6), "ab c  ", true, 2,
       "ab c" + kDot + kDot, 2},
      {"text shows only its width", Text("", 1, 1, 3), "abcdef", true, 3, "abc", 2},
      {"blank state shows as empty", Text("", 1, 1, 4), std::string(32, ' '), false, 0,
       kDot + kDot + kDot + kDot, 0},
      {"picture cursor skips literals", Picture("", 1, 1, "##/##/####"), "0514", true, 2,
       "05/14/" + kDot + kDot + kDot + kDot, 3},
      {"amount right-aligned when not edited", Amount("", 1, 1, 3, 2), "85.00", false, 0,
       kDot + "85.00", 0},
      {"amount left-aligned while edited", Amount("", 1, 1, 3, 2), "85.00", true, 5, "85.00" + kDot,
       5},
      {"too-wide amount marked", Amount("", 1, 1, 3, 2), "1234.50", false, 0, more_left + "34.50",
       0},
      {"too-wide amount edited at its end", Amount("", 1, 1, 3, 2), "1234.50", true, 7,
       more_left + "4.50" + kDot, 5},
      {"too-wide amount edited at its start", Amount("", 1, 1, 3, 2), "1234.50", true, 0,
       "1234." + more_right, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const kit::field::FieldCells cells =
        kit::field::ViewField(c.item, c.value, c.editing, c.cursor, 250);
    EXPECT_EQ(cells.text, c.wantText);
    EXPECT_EQ(cells.cursorCell, c.wantCursorCell);
  }
}

// What the user sees while the first item has the focus, and after the form ended.
TEST(FormDraw, LabelsButtonsAndFieldsInTheirColours) {
  Rig rig;
  const kit::FormLook& look = rig.ui.look();
  kit::ItemSpec inactive = Text("~I~nactive: ", 40, 8, 5);
  // Has to be set before the form is built, since the item list takes a copy of this spec.
  inactive.active = false;
  kit::Form form(rig.ui,
                 {Text(" Childs ~N~ame : ", 17, 3, 25), Text(" Room      : ", 56, 3, 10), inactive,
                  Button(" ~S~ave ", 23, 22, 9), Picture(" Start : ", 17, 4, "##/##/####")});
  form.setValue(0, "ANN");
  form.setValue(4, "0514");
  // Esc is the only key, so the screen recorded while it was awaited shows the first item focused.
  // seenText and seenAttr read that record; text and attr read the screen as it is after the run.
  rig.backend.push(kit::key::Esc);
  ASSERT_EQ(form.run(), kit::Escaped);

  struct Cell {
    const char* what;
    int col, row;
    std::string text;
    std::uint8_t attr;
  };
  // Labels are placed from the right, and the tildes around a hot letter take no column. The first
  // label is 15 characters long, so before a field at 17 it covers columns 1 to 15 and leaves 16
  // alone. An inactive item uses fields[3] for its label too.
  const Cell seen[] = {
      {"focused label ends two columns left of its field", 1, 3, " Childs ", look.labels[0]},
      {"focused label's hot letter", 9, 3, "N", look.labels[1]},
      {"focused label after the hot letter", 10, 3, "ame : ", look.labels[0]},
      {"column between label and field untouched", 16, 3, " ", 0x07},
      {"focused field", 17, 3, "ANN" + kDot, look.fields[0]},
      {"other label", 42, 3, " Room      : ", look.labels[2]},
      {"other field", 56, 3, kDot, look.fields[1]},
      {"inactive label", 29, 8, "Inactive: ", look.fields[3]},
      {"inactive field", 40, 8, kDot, look.fields[3]},
      {"button", 23, 22, " ", look.buttons[2]},
      {"button's hot letter", 24, 22, "S", look.buttons[3]},
      {"button after the hot letter", 25, 22, "ave ", look.buttons[2]},
      {"picture digits", 17, 4, "05", look.fields[1]},
      {"picture literal", 19, 4, "/", look.fields[2]},
      {"picture empty position", 23, 4, kDot, look.fields[1]},
  };
  for (const Cell& c : seen) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(rig.seenText(c.col, c.row, static_cast<int>(c.text.size())), c.text);
    // Checks the attribute of every column, so a part painted only halfway in its colour fails as
    // well.
    for (int k = 0; k < static_cast<int>(c.text.size()); ++k)
      EXPECT_EQ(rig.seenAttr(c.col + k, c.row), c.attr) << "column " << c.col + k;
  }
  EXPECT_EQ(rig.attr(1, 3), look.labels[2]) << "the label is no longer focused after the run";
  EXPECT_EQ(rig.attr(17, 3), look.fields[1]);
}

// Shown in capitals is held in capitals, except on items nobody can edit (note lines
// that must be written back as they were loaded).
TEST(FormDraw, ConvertOnDisplayHoldsActiveTextInCapitals) {
  Rig rig(form_test::ColourLook());
  kit::ItemSpec fixed = Text("Note Line 3 : ", 25, 9, 10);
  fixed.active = false;
  kit::Form form(rig.ui, {Text("Note Line 1 : ", 25, 7, 10), fixed});
  form.setValue(0, "pay by friday");
  form.setValue(1, "thank you");
  form.draw();
  EXPECT_EQ(form.value(0), "PAY BY FRIDAY");
  // Only the display is cut to the ten columns; the value above keeps all 13 characters.
  EXPECT_EQ(rig.text(25, 7, 10), "PAY BY FRI");
  EXPECT_EQ(form.value(1), "thank you");
  EXPECT_EQ(rig.text(25, 9, 10), "THANK YOU ");
}

TEST(FormDraw, PositionsCountFromAWindowInterior) {
  Rig rig;
  kit::WindowSpec layout;
  layout.frame = {2, 4, 78, 23};
  kit::Window window(rig.ui, layout);
  kit::FormOptions options;
  // Without these the form would count from the corner of the screen. Field column 23, row 2 lands
  // on screen column 2 + 23 = 25, row 4 + 2 = 6, and its nine-character label starts at 25 - 1 - 9
  // = 15.
  options.originCol = layout.frame.left;
  options.originRow = layout.frame.top;
  kit::Form form(rig.ui, {Text(" Phone : ", 23, 2, 5)}, options);
  form.setValue(0, "x");
  form.draw();
  // Asks the window for the same place, so the form's origin and the window's interior must agree.
  EXPECT_EQ(rig.text(window.screenCol(23), window.screenRow(2), 1), "x");
  EXPECT_EQ(rig.text(15, 6, 9), " Phone : ");
}

TEST(FormDraw, AFormThatIsNotRunningLeavesTheScreenToWhatCoversIt) {
  Rig rig;
  kit::Form form(rig.ui, {Text(" Age : ", 10, 5, 4)});
  form.draw();
  rig.ui.screen().fill({1, 1, 80, 25}, '#', 0x1F);  // a window over the form
  // Outside run() a new value is kept but not painted, or it would show through the covering
  // window. The next run draws it.
  form.setValue(0, "7");
  EXPECT_EQ(rig.text(10, 5, 1), "#");
  rig.backend.push(kit::key::F10);
  form.run();  // running again, it shows itself whole
  EXPECT_EQ(rig.text(10, 5, 1), "7");
}

}  // namespace
