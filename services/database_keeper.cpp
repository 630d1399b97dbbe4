#include "services/database_keeper.h"

#include <algorithm>

#include "records/child_names.h"
#include "services/app_state.h"
#include "services/services.h"

namespace services {

namespace {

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
template <typename Reading>
auto ReadTwice(Reading reading) {
  if (auto first = reading(); first) return first;
  return reading();
}

}  // namespace

platform::Outcome<> DatabaseKeeper::open(AppState& state, const platform::DosFolderListing&) {
  return read(state);
}

platform::Outcome<> DatabaseKeeper::refresh(AppState& state) {
  return ReadTwice([&] { return read(state); });
}

platform::Outcome<> DatabaseKeeper::read(AppState& state) {
  auto children = store_->children(store::Shelf::Roster);
  if (!children) return children.failure();
  auto provider = store_->provider();
  if (!provider) return provider.failure();
  auto notes = store_->notes();
  if (!notes) return notes.failure();
  records::Roster roster;
  std::unordered_map<const records::ChildRecord*, store::StoredChild> opened;
  for (store::StoredChild& child : *children) {
    roster.addRecord(child.record);
    opened.emplace(&roster.at(roster.count()), std::move(child));
  }
  roster.sort(records::Roster::kNameKey, true);
  if (roster.count() > 0) roster.goTo(1);
  state.roster = std::move(roster);
  opened_ = std::move(opened);
  state.provider = *provider;
  state.notes = *notes;
  return {};
}

const store::StoredChild* DatabaseKeeper::opened(const AppState& state) const {
  const std::uint32_t node = state.roster.currentNode();
  if (node == 0 || node > state.roster.count()) return nullptr;
  const auto found = opened_.find(&state.roster.at(node));
  return found == opened_.end() ? nullptr : &found->second;
}

void DatabaseKeeper::refuse(AppState& state, const records::ChildRecord& asOpened,
                            const std::string& why) {
  state.roster.replaceRecord(state.roster.currentNode(), asOpened);
  state.currentChild = asOpened;
  ShowProblem(state.ui, BoxLines(why));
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
  opened_.emplace(&state.roster.at(state.roster.currentNode()), std::move(*added));
  state.roster.sort(records::Roster::kNameKey, true);
  return true;
}

bool DatabaseKeeper::storeEdited(AppState& state, const records::ChildRecord& previous) {
  const store::StoredChild* child = opened(state);
  if (child == nullptr) {
    refuse(state, previous, std::string(kNotRead));
    return false;
  }
  const bool renamed = records::NameKey(previous) != records::NameKey(state.currentChild);
  auto saved = renamed ? store_->renameChild(*child, state.currentChild)
                       : store_->saveChild(*child, state.currentChild, store::Change::Edit);
  if (!saved) {
    refuse(state, child->record, saved.message());
    return false;
  }
  state.roster.replaceRecord(state.roster.currentNode(), state.currentChild);
  opened_[&state.roster.at(state.roster.currentNode())] = std::move(*saved);
  return true;
}

bool DatabaseKeeper::storePayment(AppState& state) {
  const store::StoredChild* child = opened(state);
  if (child == nullptr) {
    ShowProblem(state.ui, BoxLines(std::string(kNotRead)));
    state.printer.noteUndelivered(std::string(kNotPrinted));
    return false;
  }
  auto saved = store_->saveChild(*child, state.currentChild, store::Change::Invoice);
  if (!saved) {
    refuse(state, child->record, saved.message());
    state.printer.noteUndelivered(std::string(kNotPrinted));
    return false;
  }
  opened_[&state.roster.at(state.roster.currentNode())] = std::move(*saved);
  return true;
}

platform::Outcome<> DatabaseKeeper::storeProvider(AppState&, std::span<const std::uint8_t> record) {
  return store_->saveProvider(RecordOf<records::ProviderRecord>(record));
}

platform::Outcome<> DatabaseKeeper::storeNotes(AppState&, std::span<const std::uint8_t> record) {
  return store_->saveNotes(RecordOf<records::NotesRecord>(record));
}

}  // namespace services
