#include "xfer/operations/child_fields.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/present_memory.h"
#include "records/data_files.h"
#include "records/roster.h"
#include "xfer/access/data_folder.h"
#include "xfer/access/record_files.h"

namespace xfer {

namespace {

// Records read at a time: about 256 KiB, so that the reads land in a buffer the cache holds.
constexpr std::size_t kRecordsPerRead = 52;
// The whole records read again together: about a mebibyte, so that a database gives them in
// few statements.
constexpr std::size_t kRecordsPerPiece = 1024 * 1024 / records::kChildRecordSize;

void AppendFile(const StoredFile& file, ChildFields& into) {
  const std::size_t count = file.size() / records::kChildRecordSize;
  std::vector<std::uint8_t> buffer(std::min(count, kRecordsPerRead) * records::kChildRecordSize);
  for (std::size_t first = 0; first < count; first += kRecordsPerRead) {
    const std::size_t n = std::min(kRecordsPerRead, count - first);
    const std::span<std::uint8_t> read(buffer.data(), n * records::kChildRecordSize);
    file.readHeads(first, ChildFields::kKept, read);
    into.append(read);
  }
}

}  // namespace

void ChildFields::append(std::span<const std::uint8_t> records) {
  const std::size_t count = records.size() / records::kChildRecordSize;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* record = records.data() + i * records::kChildRecordSize;
    if (order_.size() >= std::numeric_limits<std::uint32_t>::max()) throw std::bad_alloc();
    order_.push_back(static_cast<std::uint32_t>(order_.size()));
    kept_.insert(kept_.end(), record, record + kKept);
  }
}

void ChildFields::reserve(std::size_t children) {
  kept_.reserve(children * kKept);
  platform::AdviseHugePages(kept_.data(), kept_.capacity());
  order_.reserve(children);
}

void ChildFields::sortAsBrelo() {
  std::vector<const std::uint8_t*> heads;
  heads.reserve(order_.size());
  for (std::uint32_t at : order_) heads.push_back(kept_.data() + std::size_t{at} * kKept);
  records::SortNodesByName(heads, true);
  for (std::size_t i = 0; i < heads.size(); ++i)
    order_[i] = static_cast<std::uint32_t>((heads[i] - kept_.data()) / kKept);
}

void ChildFields::fill(std::size_t i, records::ChildRecord& into) const {
  std::memcpy(into.bytes().data(), kept_.data() + std::size_t{order_[i]} * kKept, kKept);
}

ChildFieldSet ReadChildFieldSet(const Reading& reading, bool withArchive) {
  const ChildFiles files = ChildFilesOf(reading, withArchive);
  ChildFieldSet set;
  set.children.reserve(files.records());
  AppendFile(*files.childFile, set.children);
  if (files.archive) AppendFile(*files.archive, set.children);
  set.children.sortAsBrelo();
  // Checked all the same, so that a damaged history is refused as it always was.
  RecordFile(reading, store::RecordKind::History);
  set.provider = ReadProvider(reading);
  return set;
}

SortedChildRecords::SortedChildRecords(const Reading& reading, bool withArchive) {
  const ChildFiles files = ChildFilesOf(reading, withArchive);
  childFile_ = files.childFile;
  archive_ = files.archive;
  inChildFile_ = childFile_->size() / records::kChildRecordSize;
  fields_ = ReadChildFieldSet(reading, withArchive);
}

const records::ChildRecord& SortedChildRecords::at(std::size_t i) {
  if (i >= pieceStart_ && i < pieceStart_ + piece_.size()) return piece_[i - pieceStart_];
  // The i-th child and those after it in order that are in the same file, up to a piece.
  const bool archived = fields_.children.appendedAt(i) >= inChildFile_;
  std::vector<std::uint64_t> inFile;
  for (std::size_t j = i; j < size() && inFile.size() < kRecordsPerPiece; ++j) {
    const std::size_t record = fields_.children.appendedAt(j);
    if ((record >= inChildFile_) != archived) break;
    inFile.push_back(archived ? record - inChildFile_ : record);
  }
  piece_.resize(inFile.size());
  pieceStart_ = i;
  (archived ? *archive_ : *childFile_)
      .readRecords(inFile, {reinterpret_cast<std::uint8_t*>(piece_.data()),
                            inFile.size() * records::kChildRecordSize});
  return piece_[0];
}

}  // namespace xfer
