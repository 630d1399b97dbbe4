// The item tables of the data-entry forms, in tab order.
#pragma once

#include "forms/form_table.h"

namespace forms {

// Button results of the child and medical forms.
inline constexpr int kSaveResult = 9;
inline constexpr int kMedicalResult = 10;
inline constexpr int kMedicalSaveResult = 11;

FormTable ChildFormTable();     // screen positions
FormTable MedicalFormTable();   // positions inside the medical window
FormTable ProviderFormTable();  // screen positions
FormTable NotesFormTable();     // screen positions

}  // namespace forms
