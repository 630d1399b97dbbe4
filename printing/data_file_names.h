// The files of a data folder that brelo4 and xfer4 work with, by DOS name. Kept here, the
// lowest layer that sees every one of the names, so that both programs claim a folder by
// one list.
#pragma once

#include <array>

#include "platform/printer_ports.h"
#include "printing/driver_files.h"
#include "records/child_file.h"
#include "records/payment_history.h"
#include "services/app_state.h"

namespace printing {

// The files brelo4 replaces while it runs.
inline constexpr std::array<const char*, 4> kBreloSavedFiles{
    records::kChildFileName, services::kProviderFileName, services::kNotesFileName,
    kCurrentDriverName};

// Every file brelo4 reads, the saved ones included, then the files only xfer4 makes; xfer4
// may replace each of them.
inline constexpr std::array<const char*, 10> kDataFolderFiles{
    records::kChildFileName,   services::kProviderFileName,
    services::kNotesFileName,  kCurrentDriverName,
    kDriverListName,           kDriversName,
    services::kMenuFileName,   platform::kPrinterSettingsName,
    records::kArchiveFileName, records::kHistoryFileName};
inline constexpr std::size_t kBreloReadFileCount = 8;

}  // namespace printing
