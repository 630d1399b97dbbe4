// The keys a box of the door takes, on the last row inside its border.
#pragma once

#include <string_view>

#include "kit/window.h"

namespace attendance {

void DrawBoxKeys(kit::Ui& ui, const kit::Window& box, std::string_view keys);

}  // namespace attendance
