#include "records/roster.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

namespace records {

namespace {
constexpr std::int16_t kDone = 0;
constexpr std::int16_t kNoNodeMemory = 1;
constexpr std::int16_t kNoRecordMemory = 2;
constexpr std::int16_t kNoNode = 3;

// The first bytes of a child record: its name's length byte, then the name.
const std::uint8_t* NameBytes(const ChildRecord& r) {
  return r.bytes().data();
}
const std::uint8_t* NameBytes(const std::uint8_t& head) {
  return &head;
}

// Byte-string order of two stored names: unsigned bytes, the shorter prefix first.
int CompareNames(const std::uint8_t* x, const std::uint8_t* y) {
  const std::size_t la = x[child::childName.offset];
  const std::size_t lb = y[child::childName.offset];
  const std::size_t start = child::childName.offset + 1u;
  const int c = std::memcmp(x + start, y + start, std::min(la, lb));
  if (c != 0) return c;
  return la < lb ? -1 : (la > lb ? 1 : 0);
}

// The first eight bytes of the name, big-endian, zeros past its end. Two different prefixes
// order their names as CompareNames does; equal ones need the whole names.
std::uint64_t NamePrefix(const std::uint8_t* x) {
  const std::size_t length = std::min<std::size_t>(x[child::childName.offset], 8);
  std::uint64_t p = 0;
  for (std::size_t i = 0; i < 8; ++i) {
    p = (p << 8) | (i < length ? x[child::childName.offset + 1 + i] : 0);
  }
  return p;
}
}  // namespace

std::int16_t Roster::addRecord(const ChildRecord& record) {
  try {
    blocks_.emplace_back(1, record);
  } catch (const std::bad_alloc&) {
    return kNoRecordMemory;
  }
  const std::int16_t status = insertNode(&blocks_.back().front());
  if (status != kDone) blocks_.pop_back();  // no record is kept without its node
  return status;
}

std::span<ChildRecord> Roster::newLoadBlock(std::size_t count) {
  if (count > std::numeric_limits<std::size_t>::max() / sizeof(ChildRecord)) throw std::bad_alloc();
  platform::PresentMemory block(count * sizeof(ChildRecord));
  auto* records = static_cast<ChildRecord*>(block.data());
  loadBlocks_.push_back(std::move(block));
  for (std::size_t i = 0; i < count; ++i) new (records + i) ChildRecord(ChildRecord::Unfilled{});
  return {records, count};
}

std::int16_t Roster::addLoaded(ChildRecord& record) {
  return insertNode(&record);
}

std::int16_t Roster::insertNode(ChildRecord* record) {
  if (nodes_.size() == nodes_.capacity()) {
    try {
      nodes_.reserve(std::max<std::size_t>(16, 2 * nodes_.capacity()));
    } catch (const std::bad_alloc&) {
      return kNoNodeMemory;
    }
  }
  nodes_.insert(nodes_.begin() + current_, record);
  ++current_;
  sorted_ = false;
  return kDone;
}

std::int16_t Roster::replaceRecord(std::uint32_t node, const ChildRecord& record) {
  if (node == 0 || node > count()) return kNoNode;
  // The order holds while the name does: the roster sorts by name alone.
  if (CompareNames(NameBytes(*nodes_[node - 1]), NameBytes(record)) != 0) sorted_ = false;
  *nodes_[node - 1] = record;
  return kDone;
}

void Roster::goTo(std::uint32_t position) {
  if (position >= 1 && position <= count()) current_ = position;
}

void Roster::fetchCurrent(ChildRecord& into) const {
  if (current_ != 0) into = *nodes_[current_ - 1];
}

bool Roster::OutOfOrder(const ChildRecord& a, const ChildRecord& b, bool ascending) {
  const std::uint8_t* x = NameBytes(a);
  const std::uint8_t* y = NameBytes(b);
  return ascending ? CompareNames(x, y) > 0 : CompareNames(y, x) > 0;
}

namespace {

template <class Node>
void ShellSortByName(std::span<Node*> nodes, bool ascending) {
  const std::size_t n = nodes.size();
  if (n < 2) return;
  // Each name's first eight bytes move with its record, so that most comparisons read a
  // compact array instead of two records far apart.
  std::vector<std::uint64_t> prefixes;
  prefixes.reserve(n);
  for (const Node* node : nodes) prefixes.push_back(NamePrefix(NameBytes(*node)));
  for (std::size_t gap = n / 2; gap > 0; gap /= 2) {
    bool exchanged;
    do {
      exchanged = false;
      for (std::size_t i = 0; i + gap < n; ++i) {
        const std::uint64_t a = prefixes[i], b = prefixes[i + gap];
        const int c = a != b ? (a < b ? -1 : 1)
                             : CompareNames(NameBytes(*nodes[i]), NameBytes(*nodes[i + gap]));
        if (ascending ? c > 0 : c < 0) {
          std::swap(prefixes[i], prefixes[i + gap]);
          std::swap(nodes[i], nodes[i + gap]);
          exchanged = true;
        }
      }
    } while (exchanged);
  }
}

}  // namespace

void SortNodesByName(std::span<ChildRecord*> nodes, bool ascending) {
  ShellSortByName(nodes, ascending);
}

void SortNodesByName(std::span<const std::uint8_t*> heads, bool ascending) {
  ShellSortByName(heads, ascending);
}

void Roster::sort(int key, bool ascending) {
  if (sorted_ && key == sortKey_ && ascending == ascending_) return;
  if (nodes_.size() >= 2) {
    sortKey_ = key;
    ascending_ = ascending;
    SortNodesByName(nodes_, ascending);
  }
  sorted_ = true;
}

}  // namespace records
