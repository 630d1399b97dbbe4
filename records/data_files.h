// The catalogue of a data folder: the name of every data file brelo4 and xfer4 work with
// (by DOS name, found without regard to case), which of them each program replaces, and
// the error numbers of a file problem. Both programs take their names from here, so that
// they claim, back up and restore a folder by one list.
#pragma once

#include <array>

#include "platform/door_lock.h"
#include "platform/folder_programs.h"
#include "platform/instance_lock.h"
#include "platform/printer_ports.h"
#include "platform/replace_together.h"
#include "platform/run_error.h"

namespace records {

inline constexpr const char* kChildFileName = "Breloinfo.400";
// The spelling a directory search for the child file uses.
inline constexpr const char* kChildFileProbe = "BreloInfo.400";
inline constexpr const char* kProviderFileName = "MyInfo.400";
inline constexpr const char* kNotesFileName = "Brelonot.400";
inline constexpr const char* kMenuFileName = "BRELOMNU.400";
inline constexpr const char* kDriverListName = "PrintLst.400";
inline constexpr const char* kDriversName = "NewPrnt.400";
inline constexpr const char* kCurrentDriverName = "CurrPrnt.400";
// The children who left, in the child file's own record format.
inline constexpr const char* kArchiveFileName = "BRELOARC.400";
inline constexpr const char* kHistoryFileName = "BRELOPAY.400";
// The visits signed in and out at the door.
inline constexpr const char* kAttendanceFileName = "BRELOATT.400";
// The family accounts: the families, and every entry of every account.
inline constexpr const char* kFamilyFileName = "BRELOFAM.400";
inline constexpr const char* kLedgerFileName = "BRELOLED.400";
// The billing setup: the fees a billing run charges, the payers and the subsidies.
inline constexpr const char* kBillingFileName = "BRELOBIL.400";
// The printer setting, the lock and the journal of a change of several files: named where
// the mechanism that uses them lives.
using platform::kJournalFileName;
using platform::kPrinterSettingsName;
using platform::kProgramLockName;

// What brelo4 and xfer4 agree on in a folder they share: the names of the files each stages
// beside a file it replaces, which the other recognises, finishes and cleans up, and how a
// message names the two when it cannot tell which one is meant.
inline constexpr platform::FolderPrograms kFolderPrograms{
    .staged = {.saved = ".new", .together = ".xfer", .linked = ".xferlink"},
    .anyHolder = "another copy of BRELO 4 or xfer4",
    .starters = "brelo4 or xfer4",
    .finishers = "brelo4 or a writing command of xfer4",
};
// How the door copies of brelo4 and xfer4's writing commands, which exclude them, are named
// to each other.
inline constexpr platform::DoorPrograms kDoorPrograms{
    .door = "BRELO 4 is signing children in at the door",
    .doorCommand = "brelo4 --attendance",
    .writers = "xfer4",
};

// The files brelo4 replaces while it runs: the payment history when a child is renamed, and
// the accounts' files together with the child file.
inline constexpr std::array<const char*, 8> kBreloSavedFiles{
    kChildFileName,   kProviderFileName, kNotesFileName,  kCurrentDriverName,
    kHistoryFileName, kLedgerFileName,   kFamilyFileName, kBillingFileName};

// Every data file of a folder: brelo4 reads each of them (the archive and the history when a
// child's name is stored), and xfer4 may replace each of them.
inline constexpr std::array<const char*, 14> kDataFolderFiles{
    kChildFileName,   kProviderFileName, kNotesFileName,      kCurrentDriverName,
    kDriverListName,  kDriversName,      kMenuFileName,       kPrinterSettingsName,
    kArchiveFileName, kHistoryFileName,  kAttendanceFileName, kFamilyFileName,
    kLedgerFileName,  kBillingFileName};

// The files a change may take away (restore, when its backup has none of them): a journal that
// would remove any other is damaged.
inline constexpr std::array<const char*, 5> kRemovableFiles{
    kArchiveFileName, kHistoryFileName, kFamilyFileName, kLedgerFileName, kBillingFileName};

// The setting that puts a folder's records in a database (store/database_setting.h reads
// it). It is no data file: a backup never copies it and a restore never puts it back, so
// that neither switches a folder to another store.
inline constexpr const char* kDatabaseSettingName = "Database.400";

// The files that stay each workstation's own in its folder when the records are in a
// database: the menu, the printer drivers and the printer setting.
inline constexpr std::array<const char*, 5> kWorkstationFiles{
    kMenuFileName, kDriverListName, kDriversName, kCurrentDriverName, kPrinterSettingsName};

// The error numbers of a file problem (2 not found, 100 a partial record, ...) and the one
// map from a system error to them.
namespace err = platform::err;
using platform::ErrorNumberOf;

}  // namespace records
