// The roster: a copy of every child record, in name order, with one current position.
// Positions are 1-based; 0 means none. Nodes point at records so that the exchanges of a
// sort move no record bytes; the records themselves live in blocks the roster owns.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/present_memory.h"
#include "records/child_record.h"

namespace records {

// Orders the records the nodes point at by name with the roster's own sort: shell sort
// with halving gaps, repeating a pass while it exchanges anything. Only the pointers move;
// the exchange order decides where equal names land.
void SortNodesByName(std::span<ChildRecord*> nodes, bool ascending);
// The same over the first bytes of child records kept apart from their records (the name
// field first), in the same order the whole records would take.
void SortNodesByName(std::span<const std::uint8_t*> heads, bool ascending);

class Roster {
 public:
  static constexpr int kNameKey = 1;

  Roster() = default;
  Roster(Roster&&) = default;
  Roster& operator=(Roster&&) = default;
  Roster(const Roster&) = delete;  // nodes point into this roster's own blocks
  Roster& operator=(const Roster&) = delete;

  std::uint32_t count() const { return static_cast<std::uint32_t>(nodes_.size()); }
  std::uint32_t currentIndex() const { return current_; }
  std::uint32_t currentNode() const { return current_; }  // the node is its position
  bool sorted() const { return sorted_; }

  // Inserts a copy right after the current position (position 1 when empty); the new node
  // becomes current. 0 done, 1 no memory for a node, 2 no memory for the record's copy.
  std::int16_t addRecord(const ChildRecord& record);
  // For a load: one block of `count` records with unfilled bytes, owned by the roster, to be
  // read into and then added one by one with addLoaded.
  std::span<ChildRecord> newLoadBlock(std::size_t count);
  // Inserts a record of a load block as addRecord inserts a copy: 0 done, 1 no memory for a
  // node.
  std::int16_t addLoaded(ChildRecord& record);
  // Overwrites the node's record in place: 0 done, 3 no node given (position 0 or out of
  // range). Needing no new memory, it never fails for want of it.
  std::int16_t replaceRecord(std::uint32_t node, const ChildRecord& record);
  void goTo(std::uint32_t position);
  void fetchCurrent(ChildRecord& into) const;
  const ChildRecord& at(std::uint32_t position) const { return *nodes_[position - 1]; }

  // SortNodesByName over the roster's nodes.
  void sort(int key, bool ascending);
  static bool OutOfOrder(const ChildRecord& a, const ChildRecord& b, bool ascending);

 private:
  std::int16_t insertNode(ChildRecord* record);

  std::vector<ChildRecord*> nodes_;
  // Every record the nodes point at. A block never changes size once made, so its records
  // stay where they are. A load's block has its pages present from the start, as the whole
  // file is read into it at once.
  std::vector<std::vector<ChildRecord>> blocks_;
  std::vector<platform::PresentMemory> loadBlocks_;
  std::uint32_t current_ = 0;
  int sortKey_ = 0;
  bool ascending_ = true;
  bool sorted_ = true;
};

}  // namespace records
