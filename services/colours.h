// The program's colours: every screen names the role of what it draws, and one table gives
// each role's attribute on a colour display and on a monochrome one. The look every window
// and data-entry form gets is set from it once at start-up.
#pragma once

#include "kit/colour_roles.h"
#include "kit/ui.h"

namespace services {

enum class Role {
  // the frame
  Bar,         // the menu bar on row 1 and the message line on row 25
  Background,  // behind the frame, where no window is
  WorkArea,    // rows 2 to 23 between commands
  Shadow,      // the shadow of windows
  Clock,       // the date and time on the bar
  // the data-entry forms: labels, buttons, fields
  FocusedLabel,
  FocusedLabelLetter,  // the highlighted letter of the focused label
  Label,
  LabelLetter,
  FocusedButton,
  FocusedButtonLetter,
  Button,
  ButtonLetter,
  EditedField,  // the field being edited
  Field,
  PictureLiteral,  // the fixed characters of a picture field, such as the slashes of a date
  InactiveItem,    // fields and labels that never take the focus
  // screens of their own
  FormBackdrop,  // the block behind the middle of the child form
  NotesBox,      // the notes form's border and inside
  NotesTitle,
  ProviderBorder,  // the provider form's border and title
  ProviderInside,
  InvoiceFrame,  // the invoice's frame, boxes and labels
  InvoiceText,   // the provider's data on the invoice
  WeeklyHoursBorder,
  WeeklyHoursTitle,
  WeeklyHoursInside,
  KeyHint,         // the keys a screen offers, on its last row
  DoorList,        // the door's lists: border, title and lines
  DoorListChosen,  // the highlighted line of a door's list
  AskAgain,        // the boxes that offer a failed save or printout again
  AboutBackground,
  AboutBorder,
  AboutText,
  LeftAtExit,  // the screen as the program leaves it to the terminal
};

// clang-format off
inline constexpr kit::RoleColours<Role> kColourRoles[] = {
    // role                      colour  monochrome
    {Role::Bar,                  0x30,   0x30},
    {Role::Background,           0x80,   0x80},  // black on black: shows black
    {Role::WorkArea,             0x01,   0x01},
    {Role::Shadow,               0x01,   0x01},
    {Role::Clock,                0x1F,   0x1F},
    {Role::FocusedLabel,         0x0B,   0x70},
    {Role::FocusedLabelLetter,   0x0B,   0x7E},
    {Role::Label,                0x70,   0x7F},
    {Role::LabelLetter,          0x0B,   0x7E},
    {Role::FocusedButton,        0x1D,   0x20},
    {Role::FocusedButtonLetter,  0x0E,   0x2E},
    {Role::Button,               0x1E,   0x2F},
    {Role::ButtonLetter,         0x0E,   0x2E},
    {Role::EditedField,          0x0B,   0x30},
    {Role::Field,                0x0B,   0x1F},
    {Role::PictureLiteral,       0x0B,   0x17},
    {Role::InactiveItem,         0x0B,   0x18},
    {Role::FormBackdrop,         0x30,   0x30},
    {Role::NotesBox,             0x1E,   0x1E},
    {Role::NotesTitle,           0x1F,   0x1F},
    {Role::ProviderBorder,       0x0F,   0x0F},
    {Role::ProviderInside,       0x1E,   0x1E},
    {Role::InvoiceFrame,         0x0E,   0x0E},
    {Role::InvoiceText,          0x0F,   0x0F},
    {Role::WeeklyHoursBorder,    0x09,   0x09},
    {Role::WeeklyHoursTitle,     0x0F,   0x0F},
    {Role::WeeklyHoursInside,    0x0E,   0x0E},
    {Role::KeyHint,              0x0F,   0x0F},
    {Role::DoorList,             0x1F,   0x1F},
    {Role::DoorListChosen,       0x70,   0x70},
    {Role::AskAgain,             0x70,   0x70},
    {Role::AboutBackground,      0x00,   0x00},
    {Role::AboutBorder,          0x1F,   0x1F},
    {Role::AboutText,            0x1E,   0x1E},
    {Role::LeftAtExit,           0x07,   0x07},
};
// clang-format on
static_assert(kit::CoversEveryRoleInOrder<Role>(kColourRoles, Role::LeftAtExit));

// The role's attribute on the display `ui` draws on.
inline std::uint8_t Attr(const kit::Ui& ui, Role role) {
  return kit::RoleAttr<Role>(kColourRoles, ui, role);
}

// The form look of a colour display (upper-case, auto-advancing fields) or of a monochrome
// one (only the colours differ from the kit's own), from the table.
kit::FormLook FormLookFor(bool colourDisplay);

// Windows' shadows of ░ and the form look of the display, set on `ui`.
void SetUpColours(kit::Ui& ui);

}  // namespace services
