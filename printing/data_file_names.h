// The files of a data folder that brelo4 and xfer4 work with, by DOS name. Kept here, the
// lowest layer that sees every one of the names, so that both programs claim a folder by
// one list.
#pragma once

#include <array>

#include "platform/printer_ports.h"
#include "printing/driver_files.h"
#include "records/attendance_record.h"
#include "records/child_file.h"
#include "records/payment_history.h"
#include "services/app_state.h"

namespace printing {

// The files brelo4 replaces while it runs: the payment history when a child is renamed.
inline constexpr std::array<const char*, 5> kBreloSavedFiles{
    records::kChildFileName, services::kProviderFileName, services::kNotesFileName,
    kCurrentDriverName, records::kHistoryFileName};

// Every file of a data folder: brelo4 reads each of them (the archive and the history when a
// child's name is stored), and xfer4 may replace each of them.
inline constexpr std::array<const char*, 11> kDataFolderFiles{records::kChildFileName,
                                                              services::kProviderFileName,
                                                              services::kNotesFileName,
                                                              kCurrentDriverName,
                                                              kDriverListName,
                                                              kDriversName,
                                                              services::kMenuFileName,
                                                              platform::kPrinterSettingsName,
                                                              records::kArchiveFileName,
                                                              records::kHistoryFileName,
                                                              records::kAttendanceFileName};

}  // namespace printing
