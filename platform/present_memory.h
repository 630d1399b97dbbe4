// Memory of its own pages, every page made present at once when it is made, so that a
// large block then filled from a file costs no page fault per page.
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
};

}  // namespace platform
