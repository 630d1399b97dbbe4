/*
 * Builds the new contents in memory as the record plus the old bytes beyond its length, then
 * replaces them all in one call.
 */
#include "forms/first_record_save.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace forms {

platform::Outcome<> SaveFirstRecord(platform::TypedFile& file,
                                    std::span<const std::uint8_t> record) {
  std::ifstream old(file.path(), std::ios::binary);
  const std::vector<std::uint8_t> was{std::istreambuf_iterator<char>(old), {}};
  std::vector<std::span<const std::uint8_t>> contents{record};
  // With a 100-byte record and a 250-byte file, old bytes 100 to 249 follow it.
  if (was.size() > record.size()) contents.emplace_back(std::span(was).subspan(record.size()));
  const auto replaced = file.replaceContents(contents);
  if (!replaced) return replaced.failure();
  return {};
}

}  // namespace forms
