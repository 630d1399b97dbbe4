// A database shared by workstations as the keeper of the commands' data: each command
// reads the children fresh, and each change is one step of the store, made against the
// version of the child the command opened, so a change made elsewhere meanwhile is never
// overwritten. A change the store refuses or loses is not kept, and the box says so.
#pragma once

#include <memory>
#include <unordered_map>

#include "services/data_keeper.h"
#include "store/data_store.h"

namespace services {

class DatabaseKeeper : public DataKeeper {
 public:
  explicit DatabaseKeeper(std::unique_ptr<store::DataStore> store) : store_(std::move(store)) {}

  platform::Outcome<> open(AppState& state, const platform::DosFolderListing& folder) override;
  void close(AppState&) override {}
  platform::Outcome<> refresh(AppState& state) override;
  platform::Outcome<> readStored(AppState& state) override { return refresh(state); }
  platform::Outcome<std::vector<records::ChildRecord>> archive(AppState& state) override;
  platform::Outcome<std::vector<records::HistoryRecord>> history(AppState& state) override;
  bool storeAdded(AppState& state) override;
  bool storeEdited(AppState& state, const records::ChildRecord& previous) override;
  bool storePayment(AppState& state) override;
  platform::Outcome<> storeProvider(AppState& state, std::span<const std::uint8_t> record) override;
  platform::Outcome<> storeNotes(AppState& state, std::span<const std::uint8_t> record) override;
  records::AttendanceStore& attendance(AppState&) override { return store_->attendance(); }

 private:
  platform::Outcome<> read(AppState& state);
  // The child as read of the roster's current node; null when it was not read from the
  // store (a new child not stored).
  const store::StoredChild* opened(const AppState& state) const;
  // Gives the roster's current node and the current child back the record as opened, and
  // tells the user why the change was not kept.
  void refuse(AppState& state, const records::ChildRecord& asOpened, const std::string& why);

  std::unique_ptr<store::DataStore> store_;
  // Each roster record's reading, by its place in the roster's blocks, which never moves.
  std::unordered_map<const records::ChildRecord*, store::StoredChild> opened_;
};

}  // namespace services
