#include "platform/present_memory.h"

#include <sys/mman.h>

#include <cstdint>
#include <limits>
#include <new>
#include <utility>

namespace platform {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::size_t RoundUpToHugePages(std::size_t bytes) {
  if (bytes > std::numeric_limits<std::size_t>::max() - 2 * kHugePage) throw std::bad_alloc();
  return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

}  // namespace

PresentMemory::PresentMemory(std::size_t bytes) {
  if (bytes == 0) return;
  // A mapping of whole huge pages, on a huge-page boundary, can be given huge pages; the
  // unaligned head and the tail of a larger reservation are handed back at once.
  const std::size_t mapped = RoundUpToHugePages(bytes);
  void* reserved = ::mmap(nullptr, mapped + kHugePage, PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (reserved == MAP_FAILED) throw std::bad_alloc();
  auto* const start = static_cast<std::uint8_t*>(reserved);
  const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(start);
  const std::size_t head = (kHugePage - address % kHugePage) % kHugePage;
  if (head != 0) ::munmap(start, head);
  ::munmap(start + head + mapped, kHugePage - head);
  data_ = start + head;
  mapped_ = mapped;
  size_ = bytes;
  // Both are requests: without huge pages the block keeps small ones, and a system that
  // cannot make the pages present at once makes each present as it is first written.
  ::madvise(data_, mapped_, MADV_HUGEPAGE);
  ::madvise(data_, size_, MADV_POPULATE_WRITE);
}

PresentMemory::~PresentMemory() {
  release();
}

PresentMemory::PresentMemory(PresentMemory&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      mapped_(std::exchange(other.mapped_, 0)) {}

PresentMemory& PresentMemory::operator=(PresentMemory&& other) noexcept {
  if (this != &other) {
    release();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    mapped_ = std::exchange(other.mapped_, 0);
  }
  return *this;
}

void PresentMemory::release() {
  if (data_) ::munmap(data_, mapped_);
  data_ = nullptr;
  size_ = 0;
  mapped_ = 0;
}

void AdviseHugePages(void* data, std::size_t size) {
  const auto at = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t begin = (at + kHugePage - 1) / kHugePage * kHugePage;
  const std::uintptr_t end = (at + size) / kHugePage * kHugePage;
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

}  // namespace platform
