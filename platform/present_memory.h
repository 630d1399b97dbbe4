// Memory of its own pages, every page made present at once when it is made, so that a
// large block then filled from a file costs no page fault per page. Where the system offers
// huge pages, the block lies on them: one page made present per 2 MiB instead of per 4 KiB.
#pragma once

#include <cstddef>

namespace platform {

class PresentMemory {
 public:
  PresentMemory() = default;
  // Throws std::bad_alloc when the system gives no such memory.
  explicit PresentMemory(std::size_t bytes);
  ~PresentMemory();
  PresentMemory(PresentMemory&& other) noexcept;
  PresentMemory& operator=(PresentMemory&& other) noexcept;
  PresentMemory(const PresentMemory&) = delete;
  PresentMemory& operator=(const PresentMemory&) = delete;

  void* data() const { return data_; }  // page-aligned; null when empty
  std::size_t size() const { return size_; }

 private:
  void release();

  void* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t mapped_ = 0;  // the whole huge pages the block's mapping spans
};

// Asks the system to back the whole huge pages inside [data, data + size) of memory made
// elsewhere (a vector's buffer, say) with huge pages, so that filling it takes a page fault
// per 2 MiB instead of per 4 KiB. Only a hint; where it is refused nothing changes.
void AdviseHugePages(void* data, std::size_t size);

}  // namespace platform
