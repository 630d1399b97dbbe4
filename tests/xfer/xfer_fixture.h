// A data folder for xfer4 tests: child records built field by field, the files written as
// brelo4 writes them, and the program run in-process with its output captured.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/folder_snapshot.h"
#include "records/child_record.h"
#include "records/small_records.h"
#include "tests/support/temp_dir.h"

namespace xfer_test {

struct Outcome {
  int code = -1;
  std::string out, err;
};

struct PaymentFields {
  std::string entryDate, from, through;
  long double amount = 0;
  float hoursEachDay = 0;
};

// A child as the form saves one: the name (and the other padded fields) padded, dates
// and phones as typed digits with the blank state's spaces behind them.
records::ChildRecord Child(std::string_view name);
// The record's field as the form stores a date or phone typed into a blank field: the
// digits, then spaces from the blank state up to the field's width.
void SetDigits(records::ChildRecord& child, records::StringField field, std::string_view digits);
void AddPayment(records::ChildRecord& child, const PaymentFields& payment);

class XferTest : public ::testing::Test {
 protected:
  XferTest();

  const std::filesystem::path& dir() const { return folder_.path(); }
  // Writes the child file, the provider file and the two files brelo4 needs to start.
  void writeFolder(const std::vector<records::ChildRecord>& children);
  void writeChildren(const std::vector<records::ChildRecord>& children);
  void writeFile(std::string_view name, std::string_view bytes) const;
  std::string readFile(std::string_view name) const;
  // Every file of the folder and its bytes.
  std::map<std::string, std::string> snapshot() const;

  Outcome run(std::initializer_list<std::string_view> args) const;
  Outcome run(const std::vector<std::string_view>& args) const;

  records::ProviderRecord provider;
  platform::FixedClock clock{{1997, 3, 1, 9, 30, 0}};
  platform::SnapshotSteps folderSteps;  // how run() lists data folders
  bool terminal = false;                // run()'s standard output is a terminal

 private:
  testing_support::TempDir folder_;
};

// The rows of an RFC 4180 text, each a list of fields.
std::vector<std::vector<std::string>> ParseCsv(std::string_view text);

}  // namespace xfer_test
