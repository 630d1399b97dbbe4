// The shared state of one run: the working records every command edits in place, the
// roster, the open data files, the printer and the user interface. What a command learns
// from the operations it calls comes back as their return value, not through here.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "kit/ui.h"
#include "platform/clock.h"
#include "platform/outcome.h"
#include "platform/printer.h"
#include "platform/run_error.h"
#include "records/child_record.h"
#include "records/data_files.h"
#include "records/printer_driver.h"
#include "records/roster.h"
#include "records/small_records.h"
#include "services/data_keeper.h"

namespace services {

struct AppState {
  AppState(kit::Ui& ui, const platform::Clock& clock, std::filesystem::path dir,
           std::unique_ptr<platform::PrinterPort> port);

  kit::Ui& ui;
  const platform::Clock& clock;
  std::filesystem::path dir;  // the working directory holding the data files
  platform::PendingError errors;

  records::ChildRecord currentChild;
  records::ProviderRecord provider;
  records::NotesRecord notes;
  records::PrinterDriver currentDriver;
  records::Roster roster;

  // Why the child file could not take the roster's last change; none while it holds it.
  std::optional<platform::Failure> unsavedChildren;
  // A word for the user about the command just run, on the bottom line until the next key.
  std::string afterwardsNote;

  // Where the data is read and the changes kept: the folder's files unless the start chose
  // a database.
  std::unique_ptr<DataKeeper> keeper;
  platform::PrinterStream printer;
};

}  // namespace services
