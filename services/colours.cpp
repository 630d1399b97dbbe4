/*
 * Fills the kit's shadow and form look from the role table, picking the colour or the monochrome
 * attribute by what the display shows.
 */
#include "services/colours.h"

namespace services {

namespace {

kit::ColourGroup Group(bool colourDisplay, Role focused, Role focusedLetter, Role other,
                       Role otherLetter) {
  const auto attr = [&](Role role) {
    return kit::RoleAttr<Role>(kColourRoles, role, colourDisplay);
  };
  return {attr(focused), attr(focusedLetter), attr(other), attr(otherLetter)};
}

}  // namespace

kit::FormLook FormLookFor(bool colourDisplay) {
  kit::FormLook look;
  look.labels = Group(colourDisplay, Role::FocusedLabel, Role::FocusedLabelLetter, Role::Label,
                      Role::LabelLetter);
  look.buttons = Group(colourDisplay, Role::FocusedButton, Role::FocusedButtonLetter, Role::Button,
                       Role::ButtonLetter);
  // Fields use the four places of Group differently from labels and buttons: the second holds the
  // field not being edited, the third the picture literals and the fourth the inactive items, so
  // the order of these roles matters.
  look.fields = Group(colourDisplay, Role::EditedField, Role::Field, Role::PictureLiteral,
                      Role::InactiveItem);
  return colourDisplay ? kit::WithColourDisplayBehaviour(look) : look;
}

void SetUpColours(kit::Ui& ui) {
  ui.shadow() = kit::ShadowLook{177, Attr(ui, Role::Shadow)};
  ui.look() = FormLookFor(ui.showsColours());
}

}  // namespace services
