// A database shared by workstations as the keeper of the commands' data: each command
// reads the children fresh, and each change is one step of the store, made against the
// version of the child the command opened, so a change made elsewhere meanwhile is never
// overwritten. A change the store refuses or loses is not kept, and the box says so.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "services/data_keeper.h"
#include "services/server_patience.h"
#include "store/data_store.h"

namespace services {

class DatabaseKeeper : public DataKeeper {
 public:
  // While the store's server keeps a call waiting, a box on `ui` lets the user give it up.
  DatabaseKeeper(std::unique_ptr<store::DataStore> store, kit::Ui& ui);
  ~DatabaseKeeper() override;

  // Connecting checked the database already, and every command reads what it needs
  // before it runs: the menu comes up without reading the children first.
  void open(AppState&, const platform::DosFolderListing&) override {}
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
  platform::Outcome<std::vector<ledger::Entry>> changeAccounts(
      AppState& state, const RosterAccountsDecision& decide) override;
  records::AttendanceStore& attendance(AppState&) override { return store_->attendance(); }
  records::LedgerStore& ledger(AppState&) override { return store_->ledger(); }

 private:
  // A child of the roster as last read: its version and its record in the roster, whose
  // blocks never move.
  struct Known {
    store::ChildVersion version;
    const records::ChildRecord* record;
  };

  platform::Outcome<> read(AppState& state);
  // Takes the changes into the roster as it stands; false when they cannot be (a child of
  // it removed or archived), so that the roster is read whole.
  bool take(AppState& state, const store::ShelfChanges& changes);
  // The roster made of these children, in the store's order, sorted as brelo4 shows it.
  void rebuild(AppState& state, std::vector<store::StoredChild> children);
  void rebuildWithout(AppState& state, const std::vector<std::int64_t>& keys);
  // What the roster's current node was read as; null when it was not read from the store.
  Known* currentAsRead(const AppState& state);
  // The child as read, to be saved over.
  static store::StoredChild ToSaveOver(const Known& known, const records::ChildRecord& record);

  ServerPatience patience_;
  std::unique_ptr<store::DataStore> store_;
  std::vector<Known> known_;                                             // in the store's order
  std::unordered_map<const records::ChildRecord*, std::size_t> places_;  // into known_
  std::unordered_map<std::int64_t, std::size_t> byKey_;                  // into known_
  std::string mark_;                 // of the last reading, for the changes since
  std::vector<std::int64_t> stale_;  // children whose save was lost: fetched again
  bool rosterRead_ = false;          // whether the state's roster is of this store
};

}  // namespace services
