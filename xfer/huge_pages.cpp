/*
 * Rounds a buffer's start up and its end down to 2 MiB boundaries and advises the kernel on what
 * lies between.
 */
#include "xfer/huge_pages.h"

#include <sys/mman.h>

#include <cstdint>

namespace xfer {

void AdviseHugePages(void* data, std::size_t size) {
  constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
  const auto at = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t begin = (at + kHuge - 1) & ~(kHuge - 1);
  const std::uintptr_t end = (at + size) & ~(kHuge - 1);
  // A buffer holding no whole 2 MiB page gives no range; unsigned end - begin could wrap.
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

}  // namespace xfer
