// Data-entry forms as tables: each item is described by a row (kind, label, position,
// width, help id, status text, ...) and one engine runs them all. A field's value is a
// plain string that the caller reads and sets at any time, also from the form's
// key-pressed hook while it runs; the form never keeps a private copy of it.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/ui.h"

namespace kit {

// Form actions, also the numbering of form results.
enum FormAction : int { NextField = 1, PreviousField = 2, Finished = 3, Escaped = 4 };

// The shared key set every data-entry form includes: key code -> form action.
struct FormKeys {
  std::map<int, int> actions;
  static FormKeys Standard();  // F10 -> 3, Tab -> 1, Shift+Tab -> 2, Esc -> 4
};

enum class ItemKind {
  Text,     // free text; value = the characters
  Picture,  // input under a picture such as "##/##/####"; value = the characters typed
            // into the '#' positions (digits), in order; a space is an empty position
  Integer,  // whole number typed as digits; value = its text
  Amount,   // fixed decimals; value = the text shown (e.g. "85.00"); empty reads as 0
  Button,   // ends the form with `result`
};

struct ItemSpec {
  ItemKind kind = ItemKind::Text;
  std::string label;     // a letter between tildes is highlighted; drawn right-aligned so it
                         // ends two columns left of the field (buttons: the button text)
  int col = 0, row = 0;  // the field's first cell, relative to the form's origin
  int width = 0;         // cells on screen; text fields also take at most this many chars
  std::string picture;   // Picture fields
  int integerDigits = 0, decimals = 0;  // Amount fields
  // Integer fields: a keystroke that would make the number leave this range is refused.
  long long minimum = std::numeric_limits<long long>::min();
  long long maximum = std::numeric_limits<long long>::max();
  int result = 0;  // Button: the form result it gives
  int hotKey = 0;  // Button: key code that presses it (e.g. Alt+S)
  int helpId = 0;
  std::string status;            // written at the form's status position while the item has focus
  bool active = true;            // inactive items are shown but never take the focus
  bool eraseOnFirstKey = false;  // the first digit or sign typed after focus erases the value
  bool noMinus = false;          // Amount fields: the minus sign is refused (no negative value)
  bool upperCase = false;        // converts typed text to upper case whatever the look says
  bool insertMode = false;       // starts in insert mode rather than overwrite
  // Picture fields: edited as an amount is, a run of digits (a time, say): the cursor may
  // stand after the last digit, and Backspace and Del take a digit out, closing up the
  // ones after it, so that Backspace from the end clears the field.
  bool closesUp = false;
  // A value this refuses keeps the focus in the field: moving on, a click on another item
  // and every way out of the form but Esc sound the bell and show `refusal` at the status
  // position instead.
  std::function<bool(std::string_view value)> accepts;
  std::string refusal;
};

// Item builders: the fields and buttons of a form by kind.
ItemSpec TextItem(std::string label, int col, int row, int width, int helpId = 0,
                  std::string status = {});
ItemSpec PictureItem(std::string label, int col, int row, std::string_view picture, int helpId = 0,
                     std::string status = {});
// An amount of `integerDigits` whole digits and two decimals.
ItemSpec AmountItem(std::string label, int col, int row, int integerDigits, int helpId = 0,
                    std::string status = {});
ItemSpec ButtonItem(std::string label, int col, int row, int result, int hotKey = 0, int helpId = 0,
                    std::string status = {});

class Form;

struct FormOptions {
  // Added to item positions: an item at (col, row) stands at screen (originCol + col,
  // originRow + row). For a window's interior pass the window frame's left and top.
  int originCol = 0, originRow = 0;
  int statusCol = 13, statusRow = 25;  // screen position of status texts
  FormKeys keys = FormKeys::Standard();
  bool helpKey = false;                  // F1 asks for the focused item's help
  std::function<void(int helpId)> help;  // the help hook
  // True for a screen position on a window's close mark: a click there counts as Esc.
  std::function<bool(int col, int row)> hitsCloseMark;
  // The key-pressed hook: sees each key the form reads before the form acts on it, and the
  // Tab that a full field passes on to the next item; it may set the form's values. Only
  // this form's keys: a box over the form reads its own, a nested form has its own hook.
  using KeyPressed = std::function<void(Form& form, int key)>;
  KeyPressed keyPressed;
};

class Form {
 public:
  Form(Ui& ui, std::vector<ItemSpec> items, FormOptions options = {});

  std::size_t size() const { return items_.size(); }
  const ItemSpec& item(std::size_t i) const { return items_[i]; }
  const std::string& value(std::size_t i) const { return values_[i]; }
  // Redraws the item while the form runs (a form that is not running may be covered by
  // another window; run() draws it whole).
  void setValue(std::size_t i, std::string value);
  void setActive(std::size_t i, bool active);

  // Draws every item and runs until an action or button ends the form: returns 3, 4 or a
  // button's result. Focus starts on the first active item (or `startAt`). A form of one
  // field and no button also finishes on Enter and Tab.
  int run(std::size_t startAt = 0);
  std::size_t focus() const { return focus_; }

  void draw();

 private:
  bool hasFocus() const { return running_ && focus_ < items_.size(); }
  bool isFocused(std::size_t i) const { return hasFocus() && i == focus_; }
  std::size_t nextActive(std::size_t from, bool forward) const;
  // False when the focused field refuses its value; the user has been told.
  bool mayLeaveFocus();
  // False when the focused field refused to let the focus go.
  bool step(bool forward);
  // A box of one field has nowhere to move on to: Enter and Tab finish it, as F10 does.
  bool onlyOneField() const;
  std::optional<int> finishOnlyField();
  void moveFocus(std::size_t to);
  void gainFocus();
  void loseFocus();
  void keepFocusValid();
  std::optional<int> handleKey(int key);
  std::optional<int> handleClick();
  // A full field takes no more: with the look's auto-advance the character goes on to the
  // next item, otherwise it is refused.
  void typeCharacter(std::uint8_t ch);
  bool advancesWhenFull() const;
  void editFocused(int key);

  // drawing (form_draw.cpp)
  int screenCol(const ItemSpec& item) const { return options_.originCol + item.col; }
  int screenRow(const ItemSpec& item) const { return options_.originRow + item.row; }
  std::size_t itemAt(int col, int row) const;
  void drawItem(std::size_t i);
  void drawLabel(std::size_t i);
  void drawField(std::size_t i);
  void drawButton(std::size_t i);
  void placeCursor();

  Ui& ui_;
  std::vector<ItemSpec> items_;
  std::vector<std::string> values_;
  FormOptions options_;
  std::size_t focus_ = 0;
  bool running_ = false;
  // editing state of the focused field
  std::size_t cursor_ = 0;
  std::vector<bool> insert_;  // each field's typing mode, switched by Ins
  bool erasePending_ = false;
  std::size_t statusShown_ = 0;  // length of the text at the status position
};

// Cell text of a picture with its value merged in: '#' takes the next value character
// (a space or a used-up value shows `fill`); other picture characters are copied.
std::string MergePicture(std::string_view value, std::string_view picture, char fill);

}  // namespace kit
