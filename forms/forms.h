// The data-entry commands' forms. Each works on the shared records in place.
#pragma once

#include <string>

#include "records/child_record.h"
#include "services/app_state.h"

namespace forms {

// The child form on state.currentChild. Returns how it ended: kSaveResult (9) or
// kit::Finished (3, F10) when it stored the fields in state.currentChild, kit::Escaped (4)
// when it left them as they were.
int RunChildForm(services::AppState& state);
// What the bottom line says of a stored child whose rate unit an invoice cannot bill by:
// nothing for HOURLY and WEEKLY.
std::string RateUnitNote(const records::ChildRecord& child);
// "Personal Data": on save, stores state.provider in place of the provider file's last
// record, the one start-up loads.
void RunProviderForm(services::AppState& state);
// "NOTES ENTRY": on save, stores state.notes as record 0 of the notes file.
void RunNotesForm(services::AppState& state);
// Edit, Families (menu code 704): make a family of the children it pays for, add and take
// out its children, remove a family. A child's entries move with the child.
void RunFamilies(services::AppState& state);
// Edit, Billing settings (menu code 706): the closing time, the late pick-up fee's grace,
// block and fee, the sibling discount and whether a week without visits is billed, stored
// in one change of the accounts' setup.
void RunBillingSettings(services::AppState& state);
// The F1 help box for a help id; shows nothing for ids without help.
void ShowFieldHelp(kit::Ui& ui, int helpId);

}  // namespace forms
