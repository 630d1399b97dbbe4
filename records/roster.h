// The roster: a copy of every child record, in name order, with one current position.
// Positions are 1-based; 0 means none. Records are held by pointer so that the exchanges
// of a sort move no record bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "records/child_record.h"

namespace records {

class Roster {
 public:
  static constexpr int kNameKey = 1;

  std::uint32_t count() const { return static_cast<std::uint32_t>(nodes_.size()); }
  std::uint32_t currentIndex() const { return current_; }
  std::uint32_t currentNode() const { return current_; }  // the node is its position
  bool sorted() const { return sorted_; }

  // Inserts a copy right after the current position (position 1 when empty); the new node
  // becomes current. 0 done, 1 no memory for a node, 2 no memory for the record's copy.
  std::int16_t addRecord(const ChildRecord& record);
  // The same, taking the record itself instead of a copy: 0 done, 1 no memory for a node.
  std::int16_t addRecord(std::unique_ptr<ChildRecord> record);
  // 0 done, 2 no memory for the new copy, 3 no node given (position 0 or out of range).
  std::int16_t replaceRecord(std::uint32_t node, const ChildRecord& record);
  void goTo(std::uint32_t position);
  void fetchCurrent(ChildRecord& into) const;
  const ChildRecord& at(std::uint32_t position) const { return *nodes_[position - 1]; }

  // Shell sort with halving gaps, repeating a pass while it exchanges anything; the
  // exchange order decides where equal names land.
  void sort(int key, bool ascending);
  static bool OutOfOrder(const ChildRecord& a, const ChildRecord& b, bool ascending);

 private:
  std::vector<std::unique_ptr<ChildRecord>> nodes_;
  std::uint32_t current_ = 0;
  int sortKey_ = 0;
  bool ascending_ = true;
  bool sorted_ = true;
};

}  // namespace records
