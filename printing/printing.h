// Printing: the readiness check every print job starts with, the printer driver files and
// the three reports.
#pragma once

#include "shell/app_state.h"

namespace printing {

// Shows message 5 until the printer is ready or the user leaves it with Esc (or, when
// alsoCloseAborts, the close mark). True: go on printing; false: abandon the job.
// On true a print job has begun on state.printer.
bool PrinterReadyCheck(shell::AppState& state, bool alsoCloseAborts);

// Reads record 0 of "CurrPrnt.400" into state.currentDriver (unchecked file operations).
void LoadCurrentDriver(shell::AppState& state);
// The driver choice (menu code 102).
void ChoosePrinterDriver(shell::AppState& state);

void PrintChildList(shell::AppState& state);         // menu code 501
void PrintInformationSheet(shell::AppState& state);  // 504, after ChooseChild
void PrintPaymentHistory(shell::AppState& state);    // 503, after ChooseChild

}  // namespace printing
