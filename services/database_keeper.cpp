#include "services/database_keeper.h"

#include <algorithm>

#include "records/child_names.h"
#include "services/app_state.h"
#include "services/child_names.h"
#include "services/services.h"
#include "store/store_messages.h"

namespace services {

namespace {

constexpr std::string_view kNotRead =
    "This child was not read from the database; nothing was stored.";
constexpr std::string_view kNotPrinted = "The payment was not recorded and the invoice not printed";
// No save gives it: a child known by it is fetched again at the next reading.
constexpr std::int64_t kNoVersion = -1;

template <typename Record>
Record RecordOf(std::span<const std::uint8_t> bytes) {
  Record record;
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
  store_->setPatience(&patience_);
}

DatabaseKeeper::~DatabaseKeeper() {
  store_->setPatience(nullptr);
}

platform::Outcome<> DatabaseKeeper::refresh(AppState& state) {
  return ReadTwice([&] { return read(state); });
}

platform::Outcome<> DatabaseKeeper::read(AppState& state) {
  auto versions = store_->versions(store::Shelf::Roster);
  if (!versions) return versions.failure();
  auto provider = store_->provider();
  if (!provider) return provider.failure();
  auto notes = store_->notes();
  if (!notes) return notes.failure();
  const bool unchanged =
      rosterRead_ && std::equal(versions->begin(), versions->end(), known_.begin(), known_.end(),
                                [](const store::ChildVersion& now, const Known& known) {
                                  return now == known.version;
                                });
  if (!unchanged) {
    if (auto rebuilt = rebuild(state, *versions); !rebuilt) return rebuilt;
  }
  state.provider = *provider;
  state.notes = *notes;
  return {};
}

platform::Outcome<> DatabaseKeeper::rebuild(AppState& state,
                                            const std::vector<store::ChildVersion>& versions) {
  std::unordered_map<std::int64_t, const Known*> known;
  for (const Known& child : known_) known.emplace(child.version.key, &child);
  std::vector<std::int64_t> wanted;
  for (const store::ChildVersion& version : versions) {
    const auto found = known.find(version.key);
    if (found == known.end() || found->second->version != version) wanted.push_back(version.key);
  }
  std::vector<store::StoredChild> fetched;
  if (!wanted.empty()) {
    auto children = store_->children(store::Shelf::Roster, wanted);
    if (!children) return children.failure();
    fetched = std::move(*children);
  }
  std::unordered_map<std::int64_t, const store::StoredChild*> fresh;
  for (const store::StoredChild& child : fetched) fresh.emplace(child.key, &child);

  records::Roster roster;
  std::vector<Known> rebuilt;
  std::unordered_map<const records::ChildRecord*, std::size_t> places;
  for (const store::ChildVersion& version : versions) {
    Known child{version, nullptr};
    if (const auto got = fresh.find(version.key); got != fresh.end()) {
      child = {{got->second->key, got->second->version}, &got->second->record};
    } else if (const auto kept = known.find(version.key);
               kept != known.end() && kept->second->version == version) {
      child.record = kept->second->record;
    } else {
      continue;  // removed since it was listed
    }
    roster.addRecord(*child.record);
    child.record = &roster.at(roster.count());
    places.emplace(child.record, rebuilt.size());
    rebuilt.push_back(child);
  }
  roster.sort(records::Roster::kNameKey, true);
  if (roster.count() > 0) roster.goTo(1);
  state.roster = std::move(roster);
  known_ = std::move(rebuilt);
  places_ = std::move(places);
  rosterRead_ = true;
  return {};
}

DatabaseKeeper::Known* DatabaseKeeper::opened(const AppState& state) {
  const std::uint32_t node = state.roster.currentNode();
  if (node == 0 || node > state.roster.count()) return nullptr;
  const auto found = places_.find(&state.roster.at(node));
  return found == places_.end() ? nullptr : &known_[found->second];
}

store::StoredChild DatabaseKeeper::Opened(const Known& known, const records::ChildRecord& record) {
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
  auto added = store_->addChild(store::Shelf::Roster, state.currentChild);
  if (!added) {
    ShowProblem(state.ui, BoxLines(added.message()));
    return false;
  }
  state.roster.addRecord(state.currentChild);
  const records::ChildRecord* record = &state.roster.at(state.roster.currentNode());
  places_.emplace(record, known_.size());
  known_.push_back({{added->key, added->version}, record});
  state.roster.sort(records::Roster::kNameKey, true);
  return true;
}

bool DatabaseKeeper::storeEdited(AppState& state, const records::ChildRecord& previous) {
  Known* child = opened(state);
  const bool renamed = records::NameKey(previous) != records::NameKey(state.currentChild);
  auto saved = child == nullptr
                   ? platform::Outcome<store::StoredChild>(platform::Failure{std::string(kNotRead)})
               : renamed ? store_->renameChild(Opened(*child, previous), state.currentChild)
                         : store_->saveChild(Opened(*child, previous), state.currentChild,
                                             store::Change::Edit);
  if (!saved) {
    // The roster keeps the child as read; what the form changed is given up.
    state.currentChild = previous;
    ShowProblem(state.ui, BoxLines(saved.message()));
    return false;
  }
  state.roster.replaceRecord(state.roster.currentNode(), state.currentChild);
  child->version.version = saved->version;
  if (renamed) RenameVisitsAlong(state, previous);
  return true;
}

bool DatabaseKeeper::storePayment(AppState& state) {
  Known* child = opened(state);
  auto saved = child == nullptr
                   ? platform::Outcome<store::StoredChild>(platform::Failure{std::string(kNotRead)})
                   : store_->saveChild(Opened(*child, state.currentChild), state.currentChild,
                                       store::Change::Invoice);
  if (!saved) {
    // The roster's child holds the payment that was not stored: the next reading fetches
    // the child again.
    if (child != nullptr) child->version.version = kNoVersion;
    ShowProblem(state.ui, BoxLines(saved.message()));
    state.printer.noteUndelivered(std::string(kNotPrinted));
    return false;
  }
  child->version.version = saved->version;
  return true;
}

platform::Outcome<> DatabaseKeeper::storeProvider(AppState&, std::span<const std::uint8_t> record) {
  return store_->saveProvider(RecordOf<records::ProviderRecord>(record));
}

platform::Outcome<> DatabaseKeeper::storeNotes(AppState&, std::span<const std::uint8_t> record) {
  return store_->saveNotes(RecordOf<records::NotesRecord>(record));
}

}  // namespace services
