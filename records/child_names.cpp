#include "records/child_names.h"

namespace records {

namespace {

std::string KeyOf(std::span<const std::uint8_t> record, StringField name) {
  std::string text = ReadString(record, name);
  if (text.size() > name.capacity) text.resize(name.capacity);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

std::string NameKey(const ChildRecord& child) {
  return KeyOf(child.bytes(), child::childName);
}

std::string NameKey(const HistoryRecord& entry) {
  return KeyOf(entry.bytes(), history::childName);
}

std::string SameNameKey(std::string_view nameKey) {
  std::string key(nameKey);
  for (char& ch : key)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return key;
}

std::string_view HolderText(NameHolder holder) {
  switch (holder) {
    case NameHolder::ChildFile:
      return "the child file";
    case NameHolder::Archive:
      return "the archive";
    case NameHolder::History:
      return "the payment history";
  }
  return {};
}

void TakenNames::add(const std::string& key, NameHolder holder) {
  holders_.try_emplace(SameNameKey(key), holder);
}

void TakenNames::add(const ChildRecord& child, NameHolder holder) {
  add(NameKey(child), holder);
}

void TakenNames::add(std::span<const ChildRecord> children, NameHolder holder) {
  for (const ChildRecord& child : children) add(child, holder);
}

void TakenNames::add(std::span<const HistoryRecord> history, std::string_view exceptKey) {
  for (const HistoryRecord& entry : history) {
    const std::string key = NameKey(entry);
    if (key != exceptKey) add(key, NameHolder::History);
  }
}

std::optional<NameHolder> TakenNames::holderOf(const ChildRecord& child) const {
  const auto found = holders_.find(SameNameKey(NameKey(child)));
  if (found == holders_.end()) return std::nullopt;
  return found->second;
}

std::size_t RenameHistory(std::vector<HistoryRecord>& history, std::string_view oldKey,
                          const ChildRecord& renamed) {
  std::size_t count = 0;
  for (HistoryRecord& entry : history) {
    if (NameKey(entry) != oldKey) continue;
    entry = entry.withNameOf(renamed);
    ++count;
  }
  return count;
}

}  // namespace records
