// The provider and notes forms: a box drawn on the screen, a table of fields and a Save
// button; a save stores the record in its place in its file.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "forms/form_table.h"
#include "forms/record_save.h"
#include "services/app_state.h"
#include "services/colours.h"

namespace forms {

struct BoxSpec {
  kit::Rect frame;
  int borderStyle;
  services::Role border, inside, title;
  std::string titleText;
  RecordSlot slot;  // where the record stands in its file
};

// Runs the form until Save stores the record or F10 or Esc leaves it. The record changes
// only when its file was written; a failed write is reported at once and the form runs
// again with what was typed.
void RunRecordForm(services::AppState& state, const BoxSpec& box, const FormTable& table,
                   std::span<std::uint8_t> record, platform::TypedFile& file);

}  // namespace forms
