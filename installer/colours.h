// The installer's colours: its screens name the role of what they draw, and one table gives
// each role's attribute on a colour display and on a monochrome one.
#pragma once

#include "kit/colour_roles.h"
#include "kit/ui.h"

namespace installer {

enum class Role {
  Panel,       // the shaded background and the text box's banner and instructions
  Bar,         // the title bar on row 1 and the bar on row 25
  Box,         // the text box and the field box
  Notice,      // why there is nothing to install, in place of the instructions
  PleaseWait,  // the line shown while the files are copied
  Report,      // what the installation did, in the text box
  Closing,     // the closing line and what is typed after it
  LeftAtExit,  // the screen as the installer leaves it to the terminal
};

// clang-format off
inline constexpr kit::RoleColours<Role> kColourRoles[] = {
    // role              colour  monochrome
    {Role::Panel,        0x1F,   0x1F},
    {Role::Bar,          0x30,   0x30},
    {Role::Box,          0x11,   0x11},
    {Role::Notice,       0x1E,   0x1E},
    {Role::PleaseWait,   0x8A,   0x8A},  // blinking
    {Role::Report,       0x1F,   0x1F},
    {Role::Closing,      0x0A,   0x0A},
    {Role::LeftAtExit,   0x07,   0x07},
};
// clang-format on
static_assert(kit::CoversEveryRoleInOrder<Role>(kColourRoles, Role::LeftAtExit));

// The role's attribute on the display `ui` draws on.
inline std::uint8_t Attr(const kit::Ui& ui, Role role) {
  return kit::RoleAttr<Role>(kColourRoles, ui, role);
}

}  // namespace installer
