#include "records/child_names.h"

#include <cstdint>
#include <utility>

namespace records {

namespace {

// The capital of a small letter of code page 437; any other character as it is. Of the
// accented letters only those with a capital in the code page have one.
std::uint8_t Cp437Capital(std::uint8_t ch) {
  static constexpr std::pair<std::uint8_t, std::uint8_t> kAccented[] = {
      {0x81, 0x9A},  // u diaeresis
      {0x82, 0x90},  // e acute
      {0x84, 0x8E},  // a diaeresis
      {0x86, 0x8F},  // a ring
      {0x87, 0x80},  // c cedilla
      {0x91, 0x92},  // ae
      {0x94, 0x99},  // o diaeresis
      {0xA4, 0xA5},  // n tilde
  };
  if (ch >= 'a' && ch <= 'z') return static_cast<std::uint8_t>(ch - 'a' + 'A');
  for (const auto& [small, capital] : kAccented)
    if (ch == small) return capital;
  return ch;
}

}  // namespace

std::string NameKey(const ChildRecord& child) {
  return StoredText(child.bytes(), child::childName);
}

std::string NameKey(const HistoryRecord& entry) {
  return StoredText(entry.bytes(), history::childName);
}

std::string SameNameKey(std::string_view nameKey) {
  std::string key(nameKey);
  for (char& ch : key) ch = static_cast<char>(Cp437Capital(static_cast<std::uint8_t>(ch)));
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
