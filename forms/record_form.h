// The provider and notes forms: a box drawn on the screen, a table of fields and a Save
// button; a save stores the record in its place.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "forms/form_table.h"
#include "services/app_state.h"
#include "services/colours.h"

namespace forms {

struct BoxSpec {
  kit::Rect frame;
  int borderStyle;
  services::Role border, inside, title;
  std::string titleText;
};

// Stores the form's record where it is kept, or says why it could not.
using RecordStore = std::function<platform::Outcome<>(std::span<const std::uint8_t> record)>;

// Runs the form until Save stores the record or F10 or Esc leaves it. The record changes
// only when it was stored; a failed store is reported at once and the form runs again with
// what was typed.
void RunRecordForm(services::AppState& state, const BoxSpec& box, const FormTable& table,
                   std::span<std::uint8_t> record, const RecordStore& store);

}  // namespace forms
