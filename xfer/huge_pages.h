// A hint for the large buffers a command fills with a whole data file.
#pragma once

#include <cstddef>

namespace xfer {

// Asks the kernel to back the whole 2 MiB pages inside [data, data + size) with huge pages:
// a buffer of many megabytes filled then takes a page fault every 2 MiB instead of every
// 4 KiB. Only a hint; where it is refused nothing changes.
void AdviseHugePages(void* data, std::size_t size);

}  // namespace xfer
