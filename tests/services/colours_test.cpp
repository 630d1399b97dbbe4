#include "services/colours.h"

#include <gtest/gtest.h>

#include "kit/headless.h"

namespace {

TEST(Colours, ColourDisplayGetsUpperCaseAutoAdvancingFields) {
  kit::HeadlessBackend backend(true);
  kit::Ui ui(backend);
  services::SetUpColours(ui);
  const kit::FormLook& look = ui.look();
  EXPECT_EQ(look.labels, (kit::ColourGroup{11, 11, 112, 11}));
  EXPECT_EQ(look.buttons, (kit::ColourGroup{29, 14, 30, 14}));
  EXPECT_EQ(look.group3, (kit::ColourGroup{48, 62, 63, 62}));
  EXPECT_EQ(look.group4, (kit::ColourGroup{48, 62, 31, 30}));
  EXPECT_EQ(look.fields, (kit::ColourGroup{11, 11, 11, 11}));
  EXPECT_EQ(look.fillChar, ' ');
  EXPECT_EQ(look.letterCase, kit::LetterCase::Upper);
  EXPECT_TRUE(look.convertOnDisplay);
  EXPECT_EQ(look.cursorStart, kit::CursorStart::FirstPosition);
  EXPECT_EQ(look.options, kit::kAutoAdvance);
  EXPECT_EQ(ui.shadow().ch, 177);
  EXPECT_EQ(ui.shadow().attr, 0x01);
}

TEST(Colours, MonochromeDisplayChangesOnlyTheColourGroups) {
  kit::HeadlessBackend backend(false);
  kit::Ui ui(backend);
  services::SetUpColours(ui);
  const kit::FormLook& look = ui.look();
  const kit::FormLook defaults;
  EXPECT_EQ(look.labels, (kit::ColourGroup{112, 126, 127, 126}));
  EXPECT_EQ(look.buttons, (kit::ColourGroup{32, 46, 47, 46}));
  EXPECT_EQ(look.fields, (kit::ColourGroup{48, 31, 23, 24}));
  EXPECT_EQ(look.fillChar, defaults.fillChar);
  EXPECT_EQ(look.letterCase, defaults.letterCase);
  EXPECT_EQ(look.convertOnDisplay, defaults.convertOnDisplay);
  EXPECT_EQ(look.cursorStart, defaults.cursorStart);
  EXPECT_EQ(look.options, defaults.options);
  EXPECT_EQ(ui.shadow().attr, 0x01);
}

}  // namespace
