// Children from a CSV table in the layout "xfer4 export children" writes: the header row
// names the columns, and each value is checked and stored as the child form stores what is
// typed into a new child's field (padding, picture digits, upper case as on a colour
// display unless the text is kept as typed).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "records/child_record.h"

namespace xfer {

struct ImportProblem {
  std::size_t line = 0;    // 0 when `what` names its own place
  std::size_t column = 0;  // 1-based; 0 when the whole row is meant
  std::string header;      // the column's header, when known
  std::string what;
};

struct ChildImport {
  // The children's records back to back as a child file holds them, in the order of the
  // table, so that the new child file can be made of them where they stand.
  std::vector<std::uint8_t> records;
  std::vector<std::size_t> lines;       // the table's line of each record
  std::vector<ImportProblem> problems;  // when there is any, no child may be stored

  std::size_t count() const { return lines.size(); }
  records::ChildRecord& record(std::size_t i);
  const records::ChildRecord& record(std::size_t i) const;
};

// `today` gives the age of a child whose row has none, as the child form works it out from
// the birth date.
ChildImport ImportChildren(std::string_view csv, bool asTyped, const platform::DateTime& today);

// "LINE: column N (HEADER): WHAT"
std::string ProblemText(const ImportProblem& problem);

}  // namespace xfer
