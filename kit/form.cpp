/*
 * Reads keys in a loop, shows each to the key-pressed hook, then lets it end the form, move the
 * focus or edit the focused value. Edits work on an EditState copied from the value, cursor and
 * typing mode, and the result is stored back, so the keystroke rules stay in the field functions.
 * An item has the focus only while the form runs and the focus index is below the item count; an
 * index equal to the count means no focus.
 */
#include "kit/form.h"

#include <algorithm>

#include "kit/field_editing.h"
#include "kit/keys.h"

namespace kit {

FormKeys FormKeys::Standard() {
  return FormKeys{{{key::F10, Finished},
                   {key::Tab, NextField},
                   {key::ShiftTab, PreviousField},
                   {key::Esc, Escaped}}};
}

Form::Form(Ui& ui, std::vector<ItemSpec> items, FormOptions options)
    : ui_(ui), items_(std::move(items)), values_(items_.size()), options_(std::move(options)) {
  for (const ItemSpec& item : items_) insert_.push_back(item.insertMode);
}

void Form::setValue(std::size_t i, std::string value) {
  values_.at(i) = std::move(value);
  // The cursor belongs to the focused field alone. A shorter value could leave it past the end, so
  // it is clamped before the item is redrawn.
  if (isFocused(i)) {
    field::EditState state{values_[i], cursor_, insert_[i]};
    field::ClampCursor(items_[i], state);
    cursor_ = state.cursor;
  }
  if (running_) drawItem(i);
}

void Form::setActive(std::size_t i, bool active) {
  items_.at(i).active = active;
  if (running_) drawItem(i);
}

void Form::draw() {
  for (std::size_t i = 0; i < items_.size(); ++i) drawItem(i);
}

int Form::run(std::size_t startAt) {
  // Leaves the form in its not-running state however the run ends (a scripted test
  // running out of keys, say).
  struct RunningFlag {
    bool& flag;
    explicit RunningFlag(bool& f) : flag(f) { flag = true; }
    ~RunningFlag() { flag = false; }
  } running(running_);

  // nextActive begins with the item after the one given, so a start past the end passes the last
  // index and the search begins at item 0. With no items it loops zero times and returns 0, which
  // counts as no focus.
  focus_ = startAt < items_.size() && items_[startAt].active
               ? startAt
               : nextActive(startAt < items_.size() ? startAt : items_.size() - 1, true);
  draw();
  gainFocus();
  for (;;) {
    placeCursor();
    const int key = ui_.readKey();
    if (options_.keyPressed) options_.keyPressed(*this, key);
    keepFocusValid();
    if (const auto result = handleKey(key)) {
      // loseFocus does nothing once running_ is false, so it must come first. The redraw comes
      // last, when the item no longer counts as focused.
      loseFocus();
      running_ = false;
      if (focus_ < items_.size()) drawItem(focus_);
      return *result;
    }
  }
}

// Tries each item once, `from` itself last: with 3 items, going back from 0 tries 2, 1, then 0. A
// sole active item therefore finds itself, and the item count is returned when none is active.
std::size_t Form::nextActive(std::size_t from, bool forward) const {
  const std::size_t n = items_.size();
  for (std::size_t k = 1; k <= n; ++k) {
    const std::size_t i = forward ? (from + k) % n : (from + n - k % n) % n;
    if (items_[i].active) return i;
  }
  return n;
}

bool Form::mayLeaveFocus() {
  if (!hasFocus()) return true;
  const ItemSpec& item = items_[focus_];
  if (!item.accepts || item.accepts(values_[focus_])) return true;
  ui_.bell();
  ui_.screen().writeKeepingColours(options_.statusCol, options_.statusRow, item.refusal);
  // The refusal is written over the status without blanking it, so the longer length is kept:
  // after a 12-character refusal over a 20-character status, loseFocus still blanks 20 cells.
  statusShown_ = std::max(statusShown_, item.refusal.size());
  return false;
}

bool Form::step(bool forward) {
  if (!hasFocus()) return true;
  const std::size_t to = nextActive(focus_, forward);
  if (to >= items_.size()) return true;
  // Coming back to the same item skips the acceptance check, but moveFocus still runs, so an
  // amount is tidied and the cursor returns to its start position.
  if (to != focus_ && !mayLeaveFocus()) return false;
  moveFocus(to);
  return true;
}

// loseFocus works on the old focus_, so it runs before the change. The old item is redrawn after
// it, when it no longer counts as focused.
void Form::moveFocus(std::size_t to) {
  loseFocus();
  const std::size_t from = focus_;
  focus_ = to;
  if (from < items_.size()) drawItem(from);
  gainFocus();
}

void Form::gainFocus() {
  if (!hasFocus()) return;
  const ItemSpec& item = items_[focus_];
  if (!item.status.empty())
    ui_.screen().writeKeepingColours(options_.statusCol, options_.statusRow, item.status);
  statusShown_ = item.status.size();
  cursor_ = field::StartCursor(item, values_[focus_], ui_.look().cursorStart);
  erasePending_ = item.eraseOnFirstKey;
  drawItem(focus_);
}

void Form::loseFocus() {
  if (!hasFocus()) return;
  const ItemSpec& item = items_[focus_];
  if (statusShown_ > 0)
    ui_.screen().writeKeepingColours(options_.statusCol, options_.statusRow,
                                     std::string(statusShown_, ' '));
  statusShown_ = 0;
  if (item.kind == ItemKind::Amount)
    values_[focus_] = field::NormaliseAmount(values_[focus_], item.decimals);
}

// The key-pressed hook may have set values or made the focused item inactive.
void Form::keepFocusValid() {
  if (!hasFocus()) return;
  if (!items_[focus_].active) {
    // The acceptance check is not asked here: an inactive item gives up the focus even with a
    // value it would refuse.
    const std::size_t to = nextActive(focus_, true);
    if (to < items_.size()) {
      moveFocus(to);
    } else {
      loseFocus();
      const std::size_t from = focus_;
      focus_ = items_.size();
      drawItem(from);
    }
    return;
  }
  field::EditState state{values_[focus_], cursor_, insert_[focus_]};
  field::ClampCursor(items_[focus_], state);
  cursor_ = state.cursor;
}

std::optional<int> Form::handleKey(int key) {
  if (key == key::CloseClick) return Escaped;
  if (const auto action = options_.keys.actions.find(key); action != options_.keys.actions.end()) {
    if (action->second == NextField && onlyOneField()) return finishOnlyField();
    if (action->second == NextField || action->second == PreviousField) {
      step(action->second == NextField);
      return std::nullopt;
    }
    // Of the table's actions that end the form, only Escaped skips the acceptance check.
    if (action->second != Escaped && !mayLeaveFocus()) return std::nullopt;
    return action->second;
  }
  if (key == key::F1 && options_.helpKey) {
    if (options_.help && hasFocus()) options_.help(items_[focus_].helpId);
    return std::nullopt;
  }
  for (const ItemSpec& item : items_)
    if (item.kind == ItemKind::Button && item.active && item.hotKey != 0 && item.hotKey == key)
      return mayLeaveFocus() ? std::optional(item.result) : std::nullopt;
  // A quick second click reaches us as a double click alone; it acts as a click.
  if (key == key::LeftClick || key == key::DoubleClick) return handleClick();
  if (!hasFocus()) return std::nullopt;

  const ItemSpec& item = items_[focus_];
  switch (key) {
    case key::Enter:
      if (item.kind == ItemKind::Button) return item.result;
      if (onlyOneField()) return finishOnlyField();
      step(true);
      return std::nullopt;
    case key::Down:
      step(true);
      return std::nullopt;
    case key::Up:
      step(false);
      return std::nullopt;
    case key::Insert:
      insert_[focus_] = !insert_[focus_];
      return std::nullopt;
    case key::Left:
    case key::Right:
    case key::Home:
    case key::End:
    case key::Backspace:
    case key::Delete:
      if (item.kind != ItemKind::Button) editFocused(key);
      return std::nullopt;
    default:
      break;
  }
  if (key >= 32 && key <= 255 && item.kind != ItemKind::Button)
    typeCharacter(static_cast<std::uint8_t>(key));
  return std::nullopt;
}

// Active buttons count too, so one field beside one active button makes two, and Enter moves on
// instead of finishing.
bool Form::onlyOneField() const {
  const auto active =
      std::count_if(items_.begin(), items_.end(), [](const ItemSpec& item) { return item.active; });
  return active == 1 && hasFocus() && items_[focus_].kind != ItemKind::Button;
}

std::optional<int> Form::finishOnlyField() {
  if (!mayLeaveFocus()) return std::nullopt;
  return Finished;
}

std::optional<int> Form::handleClick() {
  const KeyEvent& click = ui_.lastEvent();
  if (options_.hitsCloseMark && options_.hitsCloseMark(click.col, click.row)) {
    ui_.setLastKey(key::CloseClick);
    return Escaped;
  }
  const std::size_t i = itemAt(click.col, click.row);
  if (i >= items_.size()) return std::nullopt;
  if (!(hasFocus() && i == focus_) && !mayLeaveFocus()) return std::nullopt;
  if (items_[i].kind == ItemKind::Button) return items_[i].result;
  // Clicking the focused field enters it afresh: the cursor goes to its start position and
  // eraseOnFirstKey applies again.
  if (hasFocus()) moveFocus(i);
  return std::nullopt;
}

void Form::typeCharacter(std::uint8_t ch) {
  // With an erase pending the next character replaces the value, so even a full field is not left
  // for the next item.
  if (advancesWhenFull() && !erasePending_) {
    const field::EditState now{values_[focus_], cursor_, insert_[focus_]};
    if (field::IsFull(items_[focus_], now)) {
      // The character belongs to the next item, reached as if Tab had come first.
      if (options_.keyPressed) options_.keyPressed(*this, key::Tab);
      if (!step(true)) return;
      if (!hasFocus() || items_[focus_].kind == ItemKind::Button) return;
    }
  }
  // Looked up only now, because the step above may have moved the focus.
  const ItemSpec& item = items_[focus_];
  if (item.kind == ItemKind::Text && (item.upperCase || ui_.look().letterCase == LetterCase::Upper))
    ch = field::UpperCase(ch);
  // The character is tried on a copy. With "12.50" waiting to be erased, typing 7 starts from
  // empty text at cursor 0; if the character is refused, "12.50" and the pending erase both stay.
  field::EditState state{erasePending_ ? std::string() : values_[focus_],
                         erasePending_ ? 0 : cursor_, insert_[focus_]};
  if (!field::TypeCharacter(item, state, ch)) {
    ui_.bell();
    return;
  }
  erasePending_ = false;
  values_[focus_] = std::move(state.value);
  cursor_ = state.cursor;
  drawItem(focus_);
}

bool Form::advancesWhenFull() const {
  return (ui_.look().options & kAutoAdvance) != 0;
}

void Form::editFocused(int key) {
  const ItemSpec& item = items_[focus_];
  field::EditState state{values_[focus_], cursor_, insert_[focus_]};
  switch (key) {
    case key::Left:
      field::MoveLeft(state);
      break;
    case key::Right:
      field::MoveRight(item, state);
      break;
    case key::Home:
      field::MoveHome(state);
      break;
    case key::End:
      field::MoveEnd(item, state);
      break;
    case key::Backspace:
      field::EraseBeforeCursor(item, state);
      break;
    case key::Delete:
      field::EraseAtCursor(item, state);
      break;
  }
  // Even a cursor key cancels the pending erase, so the next character edits the old value instead
  // of replacing it.
  erasePending_ = false;
  values_[focus_] = std::move(state.value);
  cursor_ = state.cursor;
  drawItem(focus_);
}

}  // namespace kit
