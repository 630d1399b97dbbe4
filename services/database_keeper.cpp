/*
 * Keeps the roster in step with a shared store and passes the user's changes on to it. A refresh
 * asks for what changed since mark_; take merges that into the roster, or rebuild makes the roster
 * anew. Three tables must agree: known_ holds each child's version and record address, and places_
 * and byKey_ lead to its index there from the address and from the store's key. Edits and payments
 * find the current child through places_, and a payment that was not stored leaves its key in
 * stale_ for the next reading.
 */
#include "services/database_keeper.h"

#include <algorithm>

#include "records/child_names.h"
#include "services/app_state.h"
#include "services/child_names.h"
#include "services/services.h"
#include "store/store_messages.h"

namespace services {

namespace {

// No save gives it: a child known by it is taken again as the store holds it.
constexpr std::int64_t kNoVersion = -1;

constexpr std::string_view kNotRead =
    "This child was not read from the database; nothing was stored.";
constexpr std::string_view kNotPrinted = "The payment was not recorded and the invoice not printed";

template <typename Record>
Record RecordOf(std::span<const std::uint8_t> bytes) {
  Record record;
  // The shorter size counts: surplus bytes are dropped, and a short input leaves the end of the
  // record as its constructor made it.
  std::copy_n(bytes.begin(), std::min(bytes.size(), record.bytes().size()), record.bytes().begin());
  return record;
}

// A reading, made once more when it failed: a connection that broke while the program
// waited for the user is made again by the second one. Readings change nothing, so the
// second one is as good as the first.
// A server the user stopped waiting for is not asked again at once.
template <typename Reading>
auto ReadTwice(Reading reading) {
  if (auto first = reading(); first || first.message() == store::NoAnswerDuringReadMessage())
    return first;
  return reading();
}

}  // namespace

DatabaseKeeper::DatabaseKeeper(std::unique_ptr<store::DataStore> store, kit::Ui& ui)
    : patience_(ui), store_(std::move(store)) {
  // The store is given the address of a member of this object, so the destructor takes it back
  // while both still exist.
  store_->setPatience(&patience_);
}

DatabaseKeeper::~DatabaseKeeper() {
  store_->setPatience(nullptr);
}

platform::Outcome<> DatabaseKeeper::refresh(AppState& state) {
  return ReadTwice([&] { return read(state); });
}

platform::Outcome<> DatabaseKeeper::read(AppState& state) {
  // Changes, provider and notes are all fetched before the state is touched: when one of these
  // three calls fails, the roster, the provider and the notes stay as they were.
  auto changes = store_->changes(store::Shelf::Roster, rosterRead_ ? mark_ : std::string());
  if (!changes) return changes.failure();
  auto provider = store_->provider();
  if (!provider) return provider.failure();
  auto notes = store_->notes();
  if (!notes) return notes.failure();
  // take may have merged some children before it gives up. The rebuild from a whole reading
  // replaces the roster and all three tables, so nothing half merged stays.
  if (!changes->whole && !take(state, *changes)) {
    changes = store_->changes(store::Shelf::Roster, std::string());
    if (!changes) return changes.failure();
  }
  if (changes->whole) rebuild(state, std::move(changes->stored));
  // A child whose save was lost is fetched again as the store holds it.
  if (!stale_.empty()) {
    auto fetched = store_->children(store::Shelf::Roster, stale_);
    if (!fetched) return fetched.failure();
    // What stays in stale_ are the keys the store did not return: with 5 and 8 stale and only 8
    // fetched, 5 stays and is dropped from the roster below.
    std::erase_if(stale_, [&](std::int64_t key) {
      return std::any_of(fetched->begin(), fetched->end(),
                         [&](const store::StoredChild& child) { return child.key == key; });
    });
    if (!stale_.empty()) rebuildWithout(state, stale_);  // gone from the roster meanwhile
    store::ShelfChanges again;
    again.stored = std::move(*fetched);
    take(state, again);
    stale_.clear();
  }
  // Moved on only when every call has succeeded. After a failure the next reading starts from the
  // old mark, and children merged already are passed over by their version.
  mark_ = changes->mark;
  state.provider = *provider;
  state.notes = *notes;
  return {};
}

bool DatabaseKeeper::take(AppState& state, const store::ShelfChanges& changes) {
  // take only appends to known_, so the indexes in places_ and byKey_ stay right. A child that
  // must go therefore needs a rebuild; a removed key that this roster never held is ignored.
  for (const std::int64_t key : changes.removed)
    if (byKey_.contains(key)) return false;
  bool moved = false;
  for (const store::StoredChild& child : changes.stored) {
    const auto known = byKey_.find(child.key);
    if (child.shelf != store::Shelf::Roster) {
      if (known != byKey_.end()) return false;  // it left the roster: read it whole
      continue;
    }
    if (known == byKey_.end()) {
      state.roster.addRecord(child.record);
      // The new record is found as the roster's current node, so this must come before the sort.
      // Its index is the size of known_ before the push: with three children known, both tables
      // get 3.
      const records::ChildRecord* record = &state.roster.at(state.roster.currentNode());
      places_.emplace(record, known_.size());
      byKey_.emplace(child.key, known_.size());
      known_.push_back({{child.key, child.version}, record});
      moved = true;
      continue;
    }
    Known& kept = known_[known->second];
    // A child saved from here can come back among the changes; it is held at that version already.
    if (kept.version == store::ChildVersion{child.key, child.version}) continue;
    // Nodes follow the name order and known_ does not, so the node is found by comparing record
    // addresses.
    for (std::uint32_t node = 1; node <= state.roster.count(); ++node) {
      if (&state.roster.at(node) != kept.record) continue;
      state.roster.replaceRecord(node, child.record);
      break;
    }
    kept.version.version = child.version;
    moved = true;
  }
  if (moved) {
    state.roster.sort(records::Roster::kNameKey, true);
    if (state.roster.count() > 0) state.roster.goTo(1);
  }
  return true;
}

// The records are copied out first, because those in known_ belong to the roster that rebuild
// replaces.
void DatabaseKeeper::rebuildWithout(AppState& state, const std::vector<std::int64_t>& keys) {
  std::vector<store::StoredChild> kept;
  for (const Known& child : known_)
    if (std::find(keys.begin(), keys.end(), child.version.key) == keys.end())
      kept.push_back(
          {store::Shelf::Roster, child.version.key, child.version.version, *child.record});
  rebuild(state, std::move(kept));
}

void DatabaseKeeper::rebuild(AppState& state, std::vector<store::StoredChild> children) {
  records::Roster roster;
  std::vector<Known> rebuilt;
  std::unordered_map<const records::ChildRecord*, std::size_t> places;
  std::unordered_map<std::int64_t, std::size_t> byKey;
  for (const store::StoredChild& child : children) {
    roster.addRecord(child.record);
    // Before the sort the child just added is the last node. Its address stays good through the
    // sort and the move into the state, since the roster's blocks stay where they are.
    const records::ChildRecord* record = &roster.at(roster.count());
    places.emplace(record, rebuilt.size());
    byKey.emplace(child.key, rebuilt.size());
    rebuilt.push_back({{child.key, child.version}, record});
  }
  roster.sort(records::Roster::kNameKey, true);
  if (roster.count() > 0) roster.goTo(1);
  state.roster = std::move(roster);
  known_ = std::move(rebuilt);
  places_ = std::move(places);
  byKey_ = std::move(byKey);
  rosterRead_ = true;
}

// Gives null for node 0, for a node past the end and for a record that places_ does not hold. The
// result points into known_, so it must not be used after a child is added or the roster rebuilt.
DatabaseKeeper::Known* DatabaseKeeper::currentAsRead(const AppState& state) {
  const std::uint32_t node = state.roster.currentNode();
  if (node == 0 || node > state.roster.count()) return nullptr;
  const auto found = places_.find(&state.roster.at(node));
  return found == places_.end() ? nullptr : &known_[found->second];
}

store::StoredChild DatabaseKeeper::ToSaveOver(const Known& known,
                                              const records::ChildRecord& record) {
  return {store::Shelf::Roster, known.version.key, known.version.version, record};
}

platform::Outcome<std::vector<records::ChildRecord>> DatabaseKeeper::archive(AppState&) {
  auto archived = ReadTwice([&] { return store_->children(store::Shelf::Archive); });
  if (!archived) return archived.failure();
  std::vector<records::ChildRecord> records;
  records.reserve(archived->size());
  for (const store::StoredChild& child : *archived) records.push_back(child.record);
  return records;
}

platform::Outcome<std::vector<records::HistoryRecord>> DatabaseKeeper::history(AppState&) {
  return ReadTwice([&] { return store_->history(); });
}

bool DatabaseKeeper::storeAdded(AppState& state) {
  // The store comes first, so a refused child never enters the roster. This is not run through
  // ReadTwice: a second call after a lost answer could add the child twice.
  auto added = store_->addChild(store::Shelf::Roster, state.currentChild);
  if (!added) {
    ShowProblem(state.ui, BoxLines(added.message()));
    return false;
  }
  state.roster.addRecord(state.currentChild);
  const records::ChildRecord* record = &state.roster.at(state.roster.currentNode());
  places_.emplace(record, known_.size());
  byKey_.emplace(added->key, known_.size());
  known_.push_back({{added->key, added->version}, record});
  state.roster.sort(records::Roster::kNameKey, true);
  return true;
}

bool DatabaseKeeper::storeEdited(AppState& state, const records::ChildRecord& previous) {
  Known* child = currentAsRead(state);
  const bool renamed = records::NameKey(previous) != records::NameKey(state.currentChild);
  // A child that was not read becomes a failure of the same type, so one branch below handles it
  // and `child` is not null after that branch.
  auto saved = child == nullptr
                   ? platform::Outcome<store::StoredChild>(platform::Failure{std::string(kNotRead)})
               : renamed ? store_->renameChild(ToSaveOver(*child, previous), state.currentChild)
                         : store_->saveChild(ToSaveOver(*child, previous), state.currentChild,
                                             store::Change::Edit);
  if (!saved) {
    // The roster keeps the child as read; what the form changed is given up.
    state.currentChild = previous;
    ShowProblem(state.ui, BoxLines(saved.message()));
    return false;
  }
  state.roster.replaceRecord(state.roster.currentNode(), state.currentChild);
  // Without the new version, a second edit before the next refresh would be made against the
  // version from before the first.
  child->version.version = saved->version;
  return true;
}

bool DatabaseKeeper::storePayment(AppState& state) {
  Known* child = currentAsRead(state);
  auto saved = child == nullptr
                   ? platform::Outcome<store::StoredChild>(platform::Failure{std::string(kNotRead)})
                   : store_->saveChild(ToSaveOver(*child, state.currentChild), state.currentChild,
                                       store::Change::Invoice);
  if (!saved) {
    // The roster's child holds the payment that was not stored: the next reading fetches
    // the child again.
    if (child != nullptr) {
      // take skips a child whose version it knows. If the store's version never moved, the fetched
      // record would be skipped too and the payment would stay in the roster; kNoVersion makes the
      // two differ.
      child->version.version = kNoVersion;
      stale_.push_back(child->version.key);
    }
    ShowProblem(state.ui, BoxLines(saved.message()));
    state.printer.noteUndelivered(std::string(kNotPrinted));
    return false;
  }
  child->version.version = saved->version;
  return true;
}

// Neither this nor storeNotes changes the state's own record; the next refresh brings in what the
// store holds.
platform::Outcome<> DatabaseKeeper::storeProvider(AppState&, std::span<const std::uint8_t> record) {
  return store_->saveProvider(RecordOf<records::ProviderRecord>(record));
}

platform::Outcome<> DatabaseKeeper::storeNotes(AppState&, std::span<const std::uint8_t> record) {
  return store_->saveNotes(RecordOf<records::NotesRecord>(record));
}

}  // namespace services
