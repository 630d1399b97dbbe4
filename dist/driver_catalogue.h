// The printer drivers delivered with the program: the twelve names of "PrintLst.400" and
// the records of "NewPrnt.400" (record k for list entry k; record 0 is never offered and
// holds no codes), and the default "CurrPrnt.400", the plain driver, readable on any
// printer. Each driver is the pair of control strings sent around an emphasised block;
// every other byte of a record is zero.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace dist {

struct DriverEntry {
  std::string_view name;
  std::string_view blockStart;
  std::string_view blockEnd;
};

// ESC is written \033.
inline constexpr std::array<DriverEntry, 12> kDrivers{{
    {"Plain text (no codes)", "", ""},
    {"Epson ESC/P - bold", "\033E", "\033F"},
    {"Epson ESC/P - double strike", "\033G", "\033H"},
    {"Epson ESC/P - bold double strike", "\033E\033G", "\033H\033F"},
    {"Epson ESC/P - underlined", "\033-1", "\033-0"},
    {"Epson ESC/P - bold underlined", "\033E\033-1", "\033-0\033F"},
    {"Epson ESC/P - italic", "\0334", "\0335"},
    {"Epson ESC/P - double width", "\033W1", "\033W0"},
    {"HP PCL - bold", "\033(s3B", "\033(s0B"},
    {"HP PCL - underlined", "\033&d0D", "\033&d@"},
    {"HP PCL - bold underlined", "\033(s3B\033&d0D", "\033&d@\033(s0B"},
    {"HP PCL - italic", "\033(s1S", "\033(s0S"},
}};

inline constexpr std::size_t kNameRecordSize = 41;
inline constexpr std::size_t kDriverRecordSize = 3104;
inline constexpr std::size_t kBlockStartOffset = 2080;
inline constexpr std::size_t kBlockEndOffset = 2336;
inline constexpr std::size_t kDefaultEntry = 1;  // the plain driver

inline std::string ShortString(std::string_view text, std::size_t size) {
  std::string record(size, '\0');
  record[0] = static_cast<char>(text.size());
  record.replace(1, text.size(), text);
  return record;
}

inline std::string DriverRecord(const DriverEntry& d) {
  std::string record(kDriverRecordSize, '\0');
  record.replace(kBlockStartOffset, 256, ShortString(d.blockStart, 256));
  record.replace(kBlockEndOffset, 256, ShortString(d.blockEnd, 256));
  return record;
}

inline std::string DriverListFile() {
  std::string file;
  for (const DriverEntry& d : kDrivers) file += ShortString(d.name, kNameRecordSize);
  return file;
}

inline std::string DriversFile() {
  std::string file = DriverRecord({"", "", ""});
  for (const DriverEntry& d : kDrivers) file += DriverRecord(d);
  return file;
}

inline std::string CurrentDriverFile() {
  return DriverRecord(kDrivers[kDefaultEntry - 1]);
}

}  // namespace dist
