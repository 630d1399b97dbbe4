// Helpers for the tests of the commands that write: children as the child form saves them
// (every field stored, so that check finds them clean) and the data files without the lock.
#pragma once

#include <map>
#include <string>

#include "records/child_record.h"
#include "tests/xfer/xfer_fixture.h"
#include "xfer/formats/child_columns.h"

namespace xfer_test {

// A child saved by the form with only the name typed: each text field padded or holding
// the blank state's spaces, as the form stores an untouched field.
inline records::ChildRecord FormChild(std::string_view name) {
  records::ChildRecord child = Child(name);
  for (const xfer::ChildColumn& column : xfer::ChildColumns()) {
    if (xfer::IsNumberColumn(column.kind) || column.header == "childName") continue;
    if (column.kind == xfer::ColumnKind::PaddedText) {
      child.setPadded(column.field, "");
    } else {
      child.setCut(column.field, std::string(32, ' '));
    }
  }
  child.setRateAmount(0);
  child.setBalanceOwed(0);
  child.setPaidYearToDate(0);
  return child;
}

inline std::string Bytes(const records::ChildRecord& child) {
  return std::string(child.bytes().begin(), child.bytes().end());
}

// The folder's files but the lock files, which hold no data.
inline std::map<std::string, std::string> DataFiles(std::map<std::string, std::string> files) {
  files.erase("BRELO4.LCK");
  files.erase("BRELOATT.LCK");
  return files;
}

}  // namespace xfer_test
