/*
 * Sets up a run's state with a keeper over the folder's files.
 */
#include "services/app_state.h"

#include <utility>

#include "services/store_keeper.h"
#include "store/folder_store.h"

namespace services {

// The keeper takes `this->dir` because the parameter has been moved from; the member is declared
// before `keeper`, so it is already set.
AppState::AppState(kit::Ui& ui, const platform::Clock& clock, std::filesystem::path dir,
                   std::unique_ptr<platform::PrinterPort> port)
    : ui(ui),
      clock(clock),
      dir(std::move(dir)),
      keeper(
          std::make_unique<StoreKeeper>(std::make_unique<store::FolderStore>(
                                            this->dir, store::FolderStore::Keeping::ChildRecords),
                                        ui)),
      printer(std::move(port)) {
  currentChild.setAge(0);
}

}  // namespace services
