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
  // Every column of the table is stored before a record's payment slots, and a new child's
  // slots are free: each child is kept as the first kHeadSize bytes of its record, a sixth
  // of it, back to back in the order of the table.
  static constexpr std::size_t kHeadSize = records::kPaymentsOffset;
  std::vector<std::uint8_t> heads;
  std::vector<std::size_t> lines;       // the table's line of each child
  std::vector<ImportProblem> problems;  // when there is any, no child may be stored

  std::size_t count() const { return lines.size(); }
  // The child's head over the first bytes of `into`, which keeps the rest.
  void fill(std::size_t i, records::ChildRecord& into) const;
  // The child's whole record: its head before a new child's free slots.
  records::ChildRecord record(std::size_t i) const;
};

// `today` gives the age of a child whose row has none, as the child form works it out from
// the birth date.
ChildImport ImportChildren(std::string_view csv, bool asTyped, const platform::DateTime& today);

// "LINE: column N (HEADER): WHAT"
std::string ProblemText(const ImportProblem& problem);

}  // namespace xfer
