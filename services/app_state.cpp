/*
 * Sets up the state with the folder as keeper. The data files take this->dir because the parameter
 * is moved from by then, so dir and errors must stay declared before them.
 */
#include "services/app_state.h"

#include <utility>

#include "services/folder_keeper.h"

namespace services {

AppState::AppState(kit::Ui& ui, const platform::Clock& clock, std::filesystem::path dir,
                   std::unique_ptr<platform::PrinterPort> port)
    : ui(ui),
      clock(clock),
      dir(std::move(dir)),
      keeper(std::make_unique<FolderKeeper>()),
      childFile(this->dir, errors),
      providerFile(this->dir, records::kProviderFileName, records::ProviderRecord::kSize, errors),
      notesFile(this->dir, records::kNotesFileName, records::NotesRecord::kSize, errors),
      printer(std::move(port)) {
  currentChild.setAge(0);
}

}  // namespace services
