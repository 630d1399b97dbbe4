#include "forms/first_record_save.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace forms {

std::optional<std::string> SaveFirstRecord(platform::TypedFile& file,
                                           std::span<const std::uint8_t> record) {
  std::ifstream old(file.path(), std::ios::binary);
  const std::vector<std::uint8_t> was{std::istreambuf_iterator<char>(old), {}};
  std::vector<std::span<const std::uint8_t>> contents{record};
  if (was.size() > record.size()) contents.emplace_back(std::span(was).subspan(record.size()));
  const platform::TypedFile::Replacement outcome = file.replaceContents(contents);
  if (!outcome.replaced) return outcome.problem;
  return std::nullopt;
}

}  // namespace forms
