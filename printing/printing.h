// Printing: the readiness check every print job starts with, the printer driver files and
// the three reports.
#pragma once

#include "services/app_state.h"

namespace printing {

// Shows message 5 until the printer is ready or the user leaves it with Esc (or, when
// alsoCloseAborts, the close mark). True: go on printing; false: abandon the job.
// On true a print job has begun on state.printer.
bool PrinterReadyCheck(services::AppState& state, bool alsoCloseAborts);

// Reads record 0 of "CurrPrnt.400" into state.currentDriver (unchecked file operations).
void LoadCurrentDriver(services::AppState& state);
// The driver choice (menu code 102).
void ChoosePrinterDriver(services::AppState& state);

void PrintChildList(services::AppState& state);         // menu code 501
void PrintInformationSheet(services::AppState& state);  // 504, after ChooseChild
void PrintPaymentHistory(services::AppState& state);    // 503, after ChooseChild
// Every account that owes or holds a credit, by the age of its unpaid charges, as of today;
// F9 prints it (menu code 705).
void RunAgeingReport(services::AppState& state);

}  // namespace printing
