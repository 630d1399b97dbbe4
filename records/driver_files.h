// The layout of the printer driver files (named in data_files.h): the list of
// driver names, the drivers, and the one in force.
#pragma once

#include <cstddef>

namespace records {

inline constexpr std::size_t kDriverNameRecordSize = 41;  // a string[40]
inline constexpr std::size_t kDriverListEntries = 12;
// Entry k of the list (1 to 12) is record number k of the drivers; record 0 is never offered.
inline constexpr std::size_t kDriverRecords = kDriverListEntries + 1;

}  // namespace records
