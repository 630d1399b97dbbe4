/*
 * Runs the medical window on the current child's record. The form is filled from the record once,
 * then a loop hands control to it until it returns a result that closes the window. Typed text
 * stays in the form, and only the save result writes it back.
 */
#include "forms/medical_form.h"

#include <utility>

#include "forms/forms.h"
#include "forms/tables.h"
#include "kit/window.h"

namespace forms {

namespace {

kit::WindowSpec MedicalWindow() {
  kit::WindowSpec layout;
  layout.frame = {2, 4, 78, 23};
  layout.borderStyle = 2;
  layout.title = " Medical Information ";
  layout.closeMark = true;
  return layout;
}

kit::FormOptions MedicalFormOptions(services::AppState& state, const kit::Window& window,
                                    kit::FormOptions::KeyPressed keyPressed) {
  kit::FormOptions options;
  options.originCol = window.layout().frame.left;
  options.originRow = window.layout().frame.top;
  options.statusCol = window.screenCol(4);
  options.statusRow = window.screenRow(18);
  options.helpKey = true;
  // The hooks keep references to the Ui and the window, so both must outlive the form;
  // RunMedicalForm declares the window before the form, which therefore goes first.
  options.help = [&ui = state.ui](int helpId) { ShowFieldHelp(ui, helpId); };
  options.hitsCloseMark = [&window](int col, int row) { return window.hitsCloseMark(col, row); };
  options.keyPressed = std::move(keyPressed);
  return options;
}

}  // namespace

bool RunMedicalForm(services::AppState& state, kit::FormOptions::KeyPressed keyPressed) {
  const kit::Window window(state.ui, MedicalWindow());
  const FormTable table = MedicalFormTable();
  kit::Form form(state.ui, Items(table), MedicalFormOptions(state, window, std::move(keyPressed)));
  LoadFields(form, table, state.currentChild.bytes());

  std::size_t focus = 0;
  for (;;) {
    // A result not handled below runs the form again from the item where it stopped.
    const int result = form.run(focus);
    focus = form.focus();
    if (result == kMedicalSaveResult) {
      StoreFields(form, table, state.currentChild.bytes());
      return true;
    }
    // Esc (or the close mark) and F10 leave only this window: what was typed in it is
    // dropped, the child form and its save go on as before.
    if (result == kit::Escaped || result == kit::Finished) return false;
  }
}

}  // namespace forms
