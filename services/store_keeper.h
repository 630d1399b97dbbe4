// The keeper of the commands' data over the store seam, whichever store it is: each command
// first takes in what was stored since its last reading, and each change is one step of the
// store, made against the version of the child the command opened, so a change made
// elsewhere meanwhile is never overwritten. A change the store refuses or loses is not kept,
// and the box says so; one the store keeps without having it on disk yet is offered again
// (see SettleUnsavedChildren).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "records/roster.h"
#include "services/data_keeper.h"
#include "services/server_patience.h"
#include "store/data_store.h"

namespace services {

class StoreKeeper : public DataKeeper {
 public:
  // While the store's server keeps a call waiting, a box on `ui` lets the user give it up.
  StoreKeeper(std::unique_ptr<store::DataStore> store, kit::Ui& ui);
  ~StoreKeeper() override;

  void open(AppState& state, const platform::DosFolderListing& folder) override;
  void finishOpening(AppState& state) override;
  void close(AppState& state) override;
  platform::Outcome<> refresh(AppState& state) override;
  platform::Outcome<> readStored(AppState& state) override { return refresh(state); }
  platform::Outcome<std::vector<records::ChildRecord>> archive(AppState& state) override;
  platform::Outcome<std::vector<records::HistoryRecord>> history(AppState& state) override;
  bool storeAdded(AppState& state) override;
  bool storeEdited(AppState& state, const records::ChildRecord& previous) override;
  bool storePayment(AppState& state) override;
  bool saveAgain(AppState& state) override;
  void giveUpUnsaved(AppState& state) override;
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
  // A roster being read whole, with what is known of its children.
  struct Reading {
    records::Roster roster;
    std::vector<Known> known;                                             // in the store's order
    std::unordered_map<const records::ChildRecord*, std::size_t> places;  // into known
    std::unordered_map<std::int64_t, std::size_t> byKey;                  // into known
    void add(const store::StoredChild& child);
  };

  platform::Outcome<> read(AppState& state);
  // Takes the changes into the roster as it stands; false when they cannot be (a child of
  // it removed or archived), so that the roster is read whole.
  bool take(AppState& state, const std::vector<store::StoredChild>& stored,
            const std::vector<std::int64_t>& removed);
  // The roster read whole in place of the state's, sorted as brelo4 shows it.
  void adopt(AppState& state, Reading reading);
  void rebuildWithout(AppState& state, const std::vector<std::int64_t>& keys);
  // What the roster's current node was read as; null when it was not read from the store.
  Known* currentAsRead(const AppState& state);
  // The child as read, to be saved over.
  static store::StoredChild ToSaveOver(const Known& known, const records::ChildRecord& record);
  // Tells the user what the store says of the change it just kept: true when the change is
  // on disk and finished; state.unsavedChildren holds why it is not on disk.
  bool told(AppState& state);
  // Takes the provider's and the notes' records stored into the state when they are not the
  // ones read or stored last, so that a record being edited here is not undone.
  void takeRecords(AppState& state, const records::ProviderRecord& provider,
                   const records::NotesRecord& notes);

  ServerPatience patience_;
  std::unique_ptr<store::DataStore> store_;
  Reading read_;                      // the state's roster is read_.roster's records
  std::string mark_;                  // of the last reading, for the changes since
  std::vector<std::int64_t> stale_;   // children whose save was lost: fetched again
  bool rosterRead_ = false;           // whether the state's roster is of this store
  records::ProviderRecord provider_;  // as read or stored last
  records::NotesRecord notes_;
};

}  // namespace services
