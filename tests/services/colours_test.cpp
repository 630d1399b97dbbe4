/*
 * Checks what SetUpColours does to a Ui's form look and shadow on both kinds of display. The
 * colour groups must come from the role table either way, which a shared helper checks, while the
 * other form settings change on a colour display and stay at their defaults on a monochrome one. A
 * last test looks at the table itself, through the style a monochrome terminal would show.
 */
#include "services/colours.h"

#include <gtest/gtest.h>

#include "kit/cell_style.h"
#include "kit/headless.h"

namespace {

using services::Role;

// Each colour group of the form look holds its roles' attributes, in the kit's order.
void ExpectGroupsFromTheTable(const kit::Ui& ui) {
  // Call this after SetUpColours. The expected attributes are looked up through the same Ui, so
  // one helper serves both displays. The order inside each group matters: swapping two roles with
  // different attributes would fail here.
  const kit::FormLook& look = ui.look();
  const auto attr = [&](Role role) { return services::Attr(ui, role); };
  EXPECT_EQ(look.labels, (kit::ColourGroup{attr(Role::FocusedLabel), attr(Role::FocusedLabelLetter),
                                           attr(Role::Label), attr(Role::LabelLetter)}));
  EXPECT_EQ(look.buttons,
            (kit::ColourGroup{attr(Role::FocusedButton), attr(Role::FocusedButtonLetter),
                              attr(Role::Button), attr(Role::ButtonLetter)}));
  EXPECT_EQ(look.fields, (kit::ColourGroup{attr(Role::EditedField), attr(Role::Field),
                                           attr(Role::PictureLiteral), attr(Role::InactiveItem)}));
  EXPECT_EQ(ui.shadow().ch, 177);
  EXPECT_EQ(ui.shadow().attr, attr(Role::Shadow));
}

TEST(Colours, ColourDisplayGetsUpperCaseAutoAdvancingFields) {
  kit::HeadlessBackend backend(true);
  kit::Ui ui(backend);
  services::SetUpColours(ui);
  ExpectGroupsFromTheTable(ui);
  const kit::FormLook& look = ui.look();
  EXPECT_EQ(look.fillChar, ' ');
  EXPECT_EQ(look.letterCase, kit::LetterCase::Upper);
  EXPECT_TRUE(look.convertOnDisplay);
  EXPECT_EQ(look.cursorStart, kit::CursorStart::FirstPosition);
  EXPECT_EQ(look.options, kit::kAutoAdvance);
}

// A default-constructed FormLook gives the expected values, so this test keeps holding if the
// kit's defaults change.
TEST(Colours, MonochromeDisplayChangesOnlyTheColourGroups) {
  kit::HeadlessBackend backend(false);
  kit::Ui ui(backend);
  services::SetUpColours(ui);
  ExpectGroupsFromTheTable(ui);
  const kit::FormLook& look = ui.look();
  const kit::FormLook defaults;
  EXPECT_EQ(look.fillChar, defaults.fillChar);
  EXPECT_EQ(look.letterCase, defaults.letterCase);
  EXPECT_EQ(look.convertOnDisplay, defaults.convertOnDisplay);
  EXPECT_EQ(look.cursorStart, defaults.cursorStart);
  EXPECT_EQ(look.options, defaults.options);
}

// A monochrome terminal has only normal, bold and reverse video: what has the focus still
// looks different from what has not.
TEST(Colours, MonochromeSchemeTellsTheFocusApart) {
  // Passing false picks the monochrome attributes without needing a Ui. The styles are compared
  // and not the attribute bytes, since different bytes can end up looking the same on such a
  // terminal.
  const auto mono = [](Role role) {
    return kit::StyleOf(kit::RoleAttr<Role>(services::kColourRoles, role, false),
                        kit::Palette::Monochrome);
  };
  EXPECT_NE(mono(Role::EditedField), mono(Role::Field));
  EXPECT_NE(mono(Role::FocusedLabel), mono(Role::Label));
  EXPECT_NE(mono(Role::FocusedButton), mono(Role::Button));
}

}  // namespace
