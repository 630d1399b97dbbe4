/*
 * Paints a form's items into the Ui's screen and finds the item under a screen position. drawItem
 * sends a button to drawButton and any other kind to drawLabel and then drawField, which pick
 * their colours from the look by whether the item is active and focused. Field text and cursor
 * cell both come from field::ViewField, so they agree as long as both calls get the same value and
 * cursor_. Drawing is not purely reading: drawField may store a capitalised value back into the
 * form.
 */
#include <algorithm>

#include "kit/field_editing.h"
#include "kit/field_view.h"
#include "kit/form.h"
#include "kit/marked_text.h"

namespace kit {
namespace {

// Each char goes through uint8_t, so characters above 127 reach the conversion as positive codes.
std::string UpperCased(std::string text) {
  for (char& c : text) c = static_cast<char>(field::UpperCase(static_cast<std::uint8_t>(c)));
  return text;
}

}  // namespace

std::size_t Form::itemAt(int col, int row) const {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const ItemSpec& item = items_[i];
    // Inactive items are passed over, so a click on one finds nothing.
    if (!item.active || screenRow(item) != row) continue;
    const std::size_t cells = item.kind == ItemKind::Button
                                  ? static_cast<std::size_t>(MarkedWidth(item.label))
                                  : field::CellCount(item);
    const int left = screenCol(item);
    // The right edge is exclusive: a field of 8 cells at column 10 covers columns 10 to 17.
    if (col >= left && col < left + static_cast<int>(cells)) return i;
  }
  // The item count stands for "no item here", so callers must compare before indexing.
  return items_.size();
}

void Form::drawItem(std::size_t i) {
  if (items_[i].kind == ItemKind::Button) {
    drawButton(i);
    return;
  }
  drawLabel(i);
  drawField(i);
}

void Form::drawLabel(std::size_t i) {
  const ItemSpec& item = items_[i];
  if (item.label.empty()) return;
  const FormLook& look = ui_.look();
  // For a field at column 20, "~N~ame" shows 4 cells and starts at 20 - 1 - 4 = 15, leaving column
  // 19 blank.
  const int start = screenCol(item) - 1 - MarkedWidth(item.label);
  if (!item.active)
    WriteMarked(ui_.screen(), start, screenRow(item), item.label, look.fields[3], look.fields[3]);
  else if (isFocused(i))
    WriteMarked(ui_.screen(), start, screenRow(item), item.label, look.labels[0], look.labels[1]);
  else
    WriteMarked(ui_.screen(), start, screenRow(item), item.label, look.labels[2], look.labels[3]);
}

void Form::drawField(std::size_t i) {
  const ItemSpec& item = items_[i];
  const FormLook& look = ui_.look();
  // Shown in capitals means held in capitals, except on items nobody can edit, which
  // keep what they were given.
  if (look.convertOnDisplay && item.kind == ItemKind::Text && item.active)
    values_[i] = UpperCased(std::move(values_[i]));
  const std::string shown =
      look.convertOnDisplay && item.kind == ItemKind::Text ? UpperCased(values_[i]) : values_[i];
  const bool focused = isFocused(i);
  // cursor_ belongs to the focused field alone, so other fields are viewed with 0.
  const field::FieldCells cells =
      field::ViewField(item, shown, focused, focused ? cursor_ : 0, look.fillChar);
  for (std::size_t k = 0; k < cells.text.size(); ++k) {
    // The later tests win: inactive overrides literal, and literal overrides focus.
    std::uint8_t attr = focused ? look.fields[0] : look.fields[1];
    if (k < cells.literal.size() && cells.literal[k]) attr = look.fields[2];
    if (!item.active) attr = look.fields[3];
    ui_.screen().put(screenCol(item) + static_cast<int>(k), screenRow(item),
                     static_cast<std::uint8_t>(cells.text[k]), attr);
  }
}

void Form::drawButton(std::size_t i) {
  const ItemSpec& item = items_[i];
  const FormLook& look = ui_.look();
  if (!item.active)
    WriteMarked(ui_.screen(), screenCol(item), screenRow(item), item.label, look.fields[3],
                look.fields[3]);
  else if (isFocused(i))
    WriteMarked(ui_.screen(), screenCol(item), screenRow(item), item.label, look.buttons[0],
                look.buttons[1]);
  else
    WriteMarked(ui_.screen(), screenCol(item), screenRow(item), item.label, look.buttons[2],
                look.buttons[3]);
}

void Form::placeCursor() {
  Screen& screen = ui_.screen();
  if (!hasFocus()) {
    // Hiding still needs a position, so the present one is passed back unchanged.
    screen.setCursor(screen.cursorCol(), screen.cursorRow(), CursorShape::Hidden);
    return;
  }
  const ItemSpec& item = items_[focus_];
  if (item.kind == ItemKind::Button) {
    screen.setCursor(screenCol(item), screenRow(item), CursorShape::Hidden);
    return;
  }
  const field::FieldCells cells =
      field::ViewField(item, values_[focus_], true, cursor_, ui_.look().fillChar);
  screen.setCursor(screenCol(item) + static_cast<int>(cells.cursorCell), screenRow(item),
                   insert_[focus_] ? CursorShape::Block : CursorShape::Underline);
}

}  // namespace kit
