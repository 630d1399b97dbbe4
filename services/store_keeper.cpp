#include "services/store_keeper.h"

#include <algorithm>

#include "records/child_names.h"
#include "services/app_state.h"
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

StoreKeeper::StoreKeeper(std::unique_ptr<store::DataStore> store, kit::Ui& ui)
    : patience_(ui), store_(std::move(store)) {
  store_->setPatience(&patience_);
}

StoreKeeper::~StoreKeeper() {
  store_->setPatience(nullptr);
}

void StoreKeeper::open(AppState& state, const platform::DosFolderListing& folder) {
  // A failure left by the driver's step ends the run before the data files are touched.
  state.errors.check();
  store_->open(folder);
}

// The children are read before the first key too; a reading that fails now is made again,
// and told, before the first command.
void StoreKeeper::finishOpening(AppState& state) {
  store_->finishOpening();
  (void)read(state);
}

void StoreKeeper::close(AppState& state) {
  store_->close();
  state.errors.check();
}

void StoreKeeper::takeRecords(AppState& state, const records::ProviderRecord& provider,
                              const records::NotesRecord& notes) {
  if (provider.bytes() != provider_.bytes()) state.provider = provider_ = provider;
  if (notes.bytes() != notes_.bytes()) state.notes = notes_ = notes;
}

platform::Outcome<> StoreKeeper::refresh(AppState& state) {
  return ReadTwice([&] { return read(state); });
}

void StoreKeeper::Reading::add(const store::StoredChild& child) {
  roster.addRecord(child.record);
  const records::ChildRecord* record = &roster.at(roster.count());
  places.emplace(record, known.size());
  byKey.emplace(child.key, known.size());
  known.push_back({{child.key, child.version}, record});
}

platform::Outcome<> StoreKeeper::read(AppState& state) {
  Reading whole;
  std::vector<store::StoredChild> stored;
  const store::ChildTaker takeChild = [&](bool isWhole, store::StoredChild&& child) {
    if (isWhole)
      whole.add(child);
    else
      stored.push_back(std::move(child));
  };
  auto changes =
      store_->changes(store::Shelf::Roster, rosterRead_ ? mark_ : std::string(), takeChild);
  if (!changes) return changes.failure();
  auto provider = store_->provider();
  if (!provider) return provider.failure();
  auto notes = store_->notes();
  if (!notes) return notes.failure();
  if (!changes->whole && !take(state, stored, changes->removed)) {
    changes = store_->changes(store::Shelf::Roster, std::string(), takeChild);
    if (!changes) return changes.failure();
  }
  if (changes->whole) adopt(state, std::move(whole));
  // A child whose save was lost is fetched again as the store holds it.
  if (!stale_.empty()) {
    auto fetched = store_->children(store::Shelf::Roster, stale_);
    if (!fetched) return fetched.failure();
    std::erase_if(stale_, [&](std::int64_t key) {
      return std::any_of(fetched->begin(), fetched->end(),
                         [&](const store::StoredChild& child) { return child.key == key; });
    });
    if (!stale_.empty()) rebuildWithout(state, stale_);  // gone from the roster meanwhile
    take(state, *fetched, {});
    stale_.clear();
  }
  mark_ = changes->mark;
  takeRecords(state, *provider, *notes);
  return {};
}

bool StoreKeeper::take(AppState& state, const std::vector<store::StoredChild>& stored,
                       const std::vector<std::int64_t>& removed) {
  for (const std::int64_t key : removed)
    if (read_.byKey.contains(key)) return false;
  bool moved = false;
  for (const store::StoredChild& child : stored) {
    const auto known = read_.byKey.find(child.key);
    if (child.shelf != store::Shelf::Roster) {
      if (known != read_.byKey.end()) return false;  // it left the roster: read it whole
      continue;
    }
    if (known == read_.byKey.end()) {
      state.roster.addRecord(child.record);
      const records::ChildRecord* record = &state.roster.at(state.roster.currentNode());
      read_.places.emplace(record, read_.known.size());
      read_.byKey.emplace(child.key, read_.known.size());
      read_.known.push_back({{child.key, child.version}, record});
      moved = true;
      continue;
    }
    Known& kept = read_.known[known->second];
    if (kept.version == store::ChildVersion{child.key, child.version}) continue;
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

void StoreKeeper::rebuildWithout(AppState& state, const std::vector<std::int64_t>& keys) {
  Reading kept;
  for (const Known& child : read_.known)
    if (std::find(keys.begin(), keys.end(), child.version.key) == keys.end())
      kept.add({store::Shelf::Roster, child.version.key, child.version.version, *child.record});
  adopt(state, std::move(kept));
}

void StoreKeeper::adopt(AppState& state, Reading reading) {
  reading.roster.sort(records::Roster::kNameKey, true);
  if (reading.roster.count() > 0) reading.roster.goTo(1);
  state.roster = std::move(reading.roster);
  read_ = std::move(reading);
  rosterRead_ = true;
}

StoreKeeper::Known* StoreKeeper::currentAsRead(const AppState& state) {
  const std::uint32_t node = state.roster.currentNode();
  if (node == 0 || node > state.roster.count()) return nullptr;
  const auto found = read_.places.find(&state.roster.at(node));
  return found == read_.places.end() ? nullptr : &read_.known[found->second];
}

store::StoredChild StoreKeeper::ToSaveOver(const Known& known, const records::ChildRecord& record) {
  return {store::Shelf::Roster, known.version.key, known.version.version, record};
}

bool StoreKeeper::told(AppState& state) {
  if (const auto why = store_->unsaved()) {
    state.unsavedChildren = *why;
    ShowProblem(state.ui, BoxLines(why->message));
    return false;
  }
  state.unsavedChildren.reset();
  if (const auto note = store_->takeNote()) {
    ShowProblem(state.ui, BoxLines(note->text));
    return note->finished;
  }
  return true;
}

platform::Outcome<std::vector<records::ChildRecord>> StoreKeeper::archive(AppState&) {
  auto archived = ReadTwice([&] { return store_->children(store::Shelf::Archive); });
  if (!archived) return archived.failure();
  std::vector<records::ChildRecord> records;
  records.reserve(archived->size());
  for (const store::StoredChild& child : *archived) records.push_back(child.record);
  return records;
}

platform::Outcome<std::vector<records::HistoryRecord>> StoreKeeper::history(AppState&) {
  return ReadTwice([&] { return store_->history(); });
}

bool StoreKeeper::storeAdded(AppState& state) {
  auto added = store_->addChild(store::Shelf::Roster, state.currentChild);
  if (!added) {
    ShowProblem(state.ui, BoxLines(added.message()));
    return false;
  }
  // After the last child, as the store adds it, so that the sort alone decides its place.
  state.roster.goTo(state.roster.count());
  state.roster.addRecord(state.currentChild);
  const records::ChildRecord* record = &state.roster.at(state.roster.currentNode());
  read_.places.emplace(record, read_.known.size());
  read_.byKey.emplace(added->key, read_.known.size());
  read_.known.push_back({{added->key, added->version}, record});
  state.roster.sort(records::Roster::kNameKey, true);
  state.roster.fetchCurrent(state.currentChild);
  return told(state);
}

bool StoreKeeper::storeEdited(AppState& state, const records::ChildRecord& previous) {
  Known* child = currentAsRead(state);
  const bool renamed = records::NameKey(previous) != records::NameKey(state.currentChild);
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
  child->version.version = saved->version;
  return told(state);
}

// When the store keeps the payment without having it on disk, the user may try the save
// again, give the payment up, or keep it for a later save, unprinted.
bool StoreKeeper::storePayment(AppState& state) {
  Known* child = currentAsRead(state);
  auto saved = child == nullptr
                   ? platform::Outcome<store::StoredChild>(platform::Failure{std::string(kNotRead)})
                   : store_->saveChild(ToSaveOver(*child, state.currentChild), state.currentChild,
                                       store::Change::Invoice);
  if (!saved) {
    // The roster's child holds the payment that was not stored: the next reading fetches
    // the child again.
    if (child != nullptr) {
      child->version.version = kNoVersion;
      stale_.push_back(child->version.key);
    }
    ShowProblem(state.ui, BoxLines(saved.message()));
    state.printer.noteUndelivered(std::string(kNotPrinted));
    return false;
  }
  child->version.version = saved->version;
  if (told(state) || !state.unsavedChildren) return true;
  switch (SettleUnsavedChildren(state, UnsavedMoment::BeforeChange)) {
    case Settlement::OnDisk:
      return true;
    case Settlement::GivenUp:
      state.printer.noteUndelivered(std::string(kNotPrinted));
      return false;
    case Settlement::Kept:
      state.printer.noteUndelivered("Not printed: the payment is not saved yet");
      return false;
  }
  return false;
}

bool StoreKeeper::saveAgain(AppState& state) {
  (void)store_->saveAgain();
  return told(state);
}

void StoreKeeper::giveUpUnsaved(AppState& state) {
  store_->giveUpUnsaved();
  state.unsavedChildren.reset();
  // The roster is read again, without the change.
  if (read(state)) state.roster.fetchCurrent(state.currentChild);
}

platform::Outcome<> StoreKeeper::storeProvider(AppState&, std::span<const std::uint8_t> record) {
  const auto provider = RecordOf<records::ProviderRecord>(record);
  if (auto saved = store_->saveProvider(provider); !saved) return saved;
  provider_ = provider;
  return {};
}

platform::Outcome<> StoreKeeper::storeNotes(AppState&, std::span<const std::uint8_t> record) {
  const auto notes = RecordOf<records::NotesRecord>(record);
  if (auto saved = store_->saveNotes(notes); !saved) return saved;
  notes_ = notes;
  return {};
}

}  // namespace services
