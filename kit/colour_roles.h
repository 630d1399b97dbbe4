// A program's colour roles as one table: each row names what an attribute is for and gives
// it for a colour display and for a monochrome one, side by side. Screens ask for a role
// and get the attribute of the display they draw on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "kit/ui.h"

namespace kit {

template <typename Role>
struct RoleColours {
  Role role;
  std::uint8_t colour, monochrome;
};

// True when row i is the row of role i and `last` has the last row: the table can then be
// read by role alone.
template <typename Role>
constexpr bool CoversEveryRoleInOrder(std::span<const RoleColours<Role>> table, Role last) {
  for (std::size_t i = 0; i < table.size(); ++i)
    if (static_cast<std::size_t>(table[i].role) != i) return false;
  return table.size() == static_cast<std::size_t>(last) + 1;
}

// The attribute of `role` for a colour display or a monochrome one.
template <typename Role>
constexpr std::uint8_t RoleAttr(std::span<const RoleColours<Role>> table, Role role,
                                bool colourDisplay) {
  const RoleColours<Role>& row = table[static_cast<std::size_t>(role)];
  return colourDisplay ? row.colour : row.monochrome;
}

template <typename Role>
std::uint8_t RoleAttr(std::span<const RoleColours<Role>> table, const Ui& ui, Role role) {
  return RoleAttr(table, role, ui.showsColours());
}

}  // namespace kit
