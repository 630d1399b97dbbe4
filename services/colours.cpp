#include "services/colours.h"

namespace services {

namespace {

kit::FormLook ColourLook() {
  kit::FormLook look;
  look.labels = {11, 11, 112, 11};
  look.buttons = {29, 14, 30, 14};
  look.group3 = {48, 62, 63, 62};
  look.group4 = {48, 62, 31, 30};
  look.fields = {11, 11, 11, 11};
  look.fillChar = ' ';
  look.letterCase = kit::LetterCase::Upper;
  look.convertOnDisplay = true;
  look.cursorStart = kit::CursorStart::FirstPosition;
  look.options = kit::kAutoAdvance;
  return look;
}

kit::FormLook MonochromeLook() {
  kit::FormLook look;
  look.labels = {112, 126, 127, 126};
  look.buttons = {32, 46, 47, 46};
  look.group3 = {48, 62, 63, 62};
  look.group4 = {48, 62, 31, 30};
  look.fields = {48, 31, 23, 24};
  return look;
}

}  // namespace

void SetUpColours(kit::Ui& ui) {
  ui.shadow() = kit::ShadowLook{177, 0x01};
  ui.look() = ui.showsColours() ? ColourLook() : MonochromeLook();
}

}  // namespace services
