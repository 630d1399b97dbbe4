/*
 * Writes a box's key line centred on its last inside row; a line wider than the box starts at the
 * left edge and is cut.
 */
#include "attendance/box_keys.h"

namespace attendance {

void DrawBoxKeys(kit::Ui& ui, const kit::Window& box, std::string_view keys) {
  const kit::Rect inside = box.interior();
  const int col = inside.left + std::max(0, (inside.width() - static_cast<int>(keys.size())) / 2);
  ui.screen().write(col, inside.bottom, keys.substr(0, static_cast<std::size_t>(inside.width())),
                    box.layout().interiorAttr);
}

}  // namespace attendance
