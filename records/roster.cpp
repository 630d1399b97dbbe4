#include "records/roster.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace records {

namespace {
constexpr std::int16_t kDone = 0;
constexpr std::int16_t kNoNodeMemory = 1;
constexpr std::int16_t kNoRecordMemory = 2;
constexpr std::int16_t kNoNode = 3;

// Byte-string order of two stored names: unsigned bytes, the shorter prefix first.
int CompareNames(const ChildRecord& a, const ChildRecord& b) {
  const auto& x = a.bytes();
  const auto& y = b.bytes();
  const std::size_t la = x[child::childName.offset];
  const std::size_t lb = y[child::childName.offset];
  const std::size_t start = child::childName.offset + 1u;
  const int c = std::memcmp(x.data() + start, y.data() + start, std::min(la, lb));
  if (c != 0) return c;
  return la < lb ? -1 : (la > lb ? 1 : 0);
}
}  // namespace

std::int16_t Roster::addRecord(const ChildRecord& record) {
  try {
    nodes_.reserve(nodes_.size() + 1);
  } catch (const std::bad_alloc&) {
    return kNoNodeMemory;
  }
  std::unique_ptr<ChildRecord> copy;
  try {
    copy = std::make_unique<ChildRecord>(record);
  } catch (const std::bad_alloc&) {
    return kNoRecordMemory;  // no node is kept without its record
  }
  nodes_.insert(nodes_.begin() + current_, std::move(copy));
  ++current_;
  sorted_ = false;
  return kDone;
}

std::int16_t Roster::replaceRecord(std::uint32_t node, const ChildRecord& record) {
  if (node == 0 || node > count()) return kNoNode;
  try {
    nodes_[node - 1] = std::make_unique<ChildRecord>(record);
  } catch (const std::bad_alloc&) {
    return kNoRecordMemory;
  }
  sorted_ = false;
  return kDone;
}

void Roster::goTo(std::uint32_t position) {
  if (position >= 1 && position <= count()) current_ = position;
}

void Roster::fetchCurrent(ChildRecord& into) const {
  if (current_ != 0) into = *nodes_[current_ - 1];
}

bool Roster::OutOfOrder(const ChildRecord& a, const ChildRecord& b, bool ascending) {
  return ascending ? CompareNames(a, b) > 0 : CompareNames(b, a) > 0;
}

void Roster::sort(int key, bool ascending) {
  if (sorted_ && key == sortKey_ && ascending == ascending_) return;
  const std::size_t n = nodes_.size();
  if (n >= 2) {
    sortKey_ = key;
    ascending_ = ascending;
    for (std::size_t gap = n / 2; gap > 0; gap /= 2) {
      bool exchanged;
      do {
        exchanged = false;
        for (std::size_t i = 0; i + gap < n; ++i) {
          if (OutOfOrder(*nodes_[i], *nodes_[i + gap], ascending)) {
            std::swap(nodes_[i], nodes_[i + gap]);
            exchanged = true;
          }
        }
      } while (exchanged);
    }
  }
  sorted_ = true;
}

}  // namespace records
