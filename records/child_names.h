// A child's name is the key that ties its records together: the payment history holds each
// closed entry under the name of its child, as the child's record holds it. So a name must
// stay unique (a second child of the name would be given the first one's history) and a
// rename must take the history entries with it.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "records/child_record.h"
#include "records/payment_history.h"

namespace records {

// The stored name cut to its field, without trailing spaces (CP437). A history entry
// belongs to the child whose key is the same.
std::string NameKey(const ChildRecord& child);
std::string NameKey(const HistoryRecord& entry);
// A key without regard to case in code page 437 (a..z and the accented letters that have a
// capital there, such as \x82 and \x90, e and E with acute): names that are the same but
// for case. Every match of names goes through it.
std::string SameNameKey(std::string_view nameKey);

// Where a name is held already.
enum class NameHolder { ChildFile, Archive, History };
// "the child file", "the archive", "the payment history"
std::string_view HolderText(NameHolder holder);

// The names a new or renamed child must not take, looked up without regard to case.
class TakenNames {
 public:
  void add(const ChildRecord& child, NameHolder holder);
  void add(std::span<const ChildRecord> children, NameHolder holder);
  // Every entry but those under `exceptKey` (the renamed child's own).
  void add(std::span<const HistoryRecord> history, std::string_view exceptKey = {});
  // Where the child's name is held; the first place it was added from.
  std::optional<NameHolder> holderOf(const ChildRecord& child) const;

 private:
  void add(const std::string& key, NameHolder holder);
  std::unordered_map<std::string, NameHolder> holders_;
};

// Gives the entries of `history` under `oldKey` the name of `renamed`, so that they follow
// the child; the other entries keep every byte. Returns how many were renamed.
std::size_t RenameHistory(std::vector<HistoryRecord>& history, std::string_view oldKey,
                          const ChildRecord& renamed);

}  // namespace records
