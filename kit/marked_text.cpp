/*
 * Measures, cuts and draws texts in which tildes take no cell and switch the hot colour on and
 * off.
 */
#include "kit/marked_text.h"

#include <algorithm>

namespace kit {

int MarkedWidth(std::string_view text) {
  return static_cast<int>(text.size() - std::count(text.begin(), text.end(), '~'));
}

std::string CutMarked(std::string_view text, int cells) {
  std::string out;
  for (const char c : text) {
    // Tildes use up no cells, so a closing mark survives the cut: "~S~ave" cut to 1 gives "~S~".
    if (c != '~' && cells-- <= 0) break;
    out += c;
  }
  return out;
}

int WriteMarked(Screen& screen, int col, int row, std::string_view text, std::uint8_t attr,
                std::uint8_t hotAttr) {
  bool hot = false;
  for (const char c : text) {
    if (c == '~') {
      hot = !hot;
      continue;
    }
    screen.put(col++, row, static_cast<std::uint8_t>(c), hot ? hotAttr : attr);
  }
  return col;
}

}  // namespace kit
