/*
 * Writes the children or their payments as CSV or JSON. RunExport checks the operand, loads the
 * data set, has one of the builders make the complete text in memory and passes it to
 * DeliverOutput, so a failure while reading comes before any output. The CSV and JSON builders
 * share the column tables: ChildColumns for children, PaymentHeader with PaymentValues for
 * payments. Those two payment functions must stay in step, because values are matched to headers
 * by position.
 */
#include <iostream>
#include <string>
#include <vector>

#include "xfer/child_columns.h"
#include "xfer/commands.h"
#include "xfer/data_folder.h"
#include "xfer/field_text.h"
#include "xfer/output.h"
#include "xfer/payments.h"
#include "xfer/table_writers.h"

namespace xfer {

namespace {

std::string ChildName(const records::ChildRecord& child) {
  return Utf8(StoredText(child.bytes(), records::child::childName));
}

// The columns of one payment row after the child's name, and their values.
std::vector<std::string> PaymentHeader() {
  // The order is fixed by PaymentValues, which gives the same columns without childName. A column
  // added here needs its value at the same place there.
  std::vector<std::string> header{"childName", "slot", "entryDate", "periodFrom", "periodThrough"};
  for (std::string_view day : kWeekdayNames) header.emplace_back(day);
  header.emplace_back("amountPaid");
  return header;
}

// The payment columns that hold text (the others are numbers that xfer4 writes).
bool IsPaymentText(std::string_view header) {
  return header == "childName" || header == "entryDate" || header == "periodFrom" ||
         header == "periodThrough";
}

std::vector<std::string> PaymentValues(const Payment& p) {
  std::vector<std::string> values{std::to_string(p.slot), EntryDateText(p.entryDate),
                                  DateText(p.periodFrom), DateText(p.periodThrough)};
  // There must be one value for each name in kWeekdayNames, or amountPaid would slide under a
  // wrong header.
  for (float h : p.hours) values.push_back(HoursText(h));
  values.push_back(MoneyText(p.amountPaid));
  return values;
}

std::string ChildrenCsv(const DataSet& data) {
  std::vector<std::string> header;
  for (const ChildColumn& column : ChildColumns()) header.emplace_back(column.header);
  std::string csv = CsvRow(header);
  for (const records::ChildRecord& child : data.children) {
    std::vector<std::string> row;
    for (const ChildColumn& column : ChildColumns()) {
      const std::string value = ColumnText(column, child);
      // Only text goes through SpreadsheetText, since its leading apostrophe would turn a number
      // into text.
      row.push_back(IsNumberColumn(column.kind) ? value : SpreadsheetText(value));
    }
    csv += CsvRow(row);
  }
  return csv;
}

// One line for each payment, with the child's name repeated on it. A child without payments does
// not appear at all, unlike in the JSON, where its list is empty.
std::string PaymentsCsv(const DataSet& data) {
  const std::vector<std::string> header = PaymentHeader();
  std::string csv = CsvRow(header);
  for (const records::ChildRecord& child : data.children) {
    for (const Payment& payment : PaymentsOf(data, child)) {
      // With the name put in front, row[i] belongs to header[i], which the loop below relies on.
      std::vector<std::string> row{ChildName(child)};
      for (std::string& value : PaymentValues(payment)) row.push_back(std::move(value));
      for (std::size_t i = 0; i < row.size(); ++i)
        if (IsPaymentText(header[i])) row[i] = SpreadsheetText(row[i]);
      csv += CsvRow(row);
    }
  }
  return csv;
}

// The indentation fits the place ExportJson puts the list in. Without payments the result is "[]"
// on one line.
std::string PaymentsJson(const DataSet& data, const records::ChildRecord& child) {
  const std::vector<std::string> header = PaymentHeader();
  std::string json = "[";
  bool first = true;
  for (const Payment& payment : PaymentsOf(data, child)) {
    const std::vector<std::string> values = PaymentValues(payment);
    json += first ? "\n      {" : ",\n      {";
    first = false;
    // header[0] is the child's name, which the enclosing object carries.
    for (std::size_t i = 0; i < values.size(); ++i) {
      // The values start at slot, one place after the name: values[0] goes with header[1], slot,
      // and values[1] with header[2], entryDate.
      const std::string& key = header[i + 1];
      const bool text = IsPaymentText(key);
      json +=
          (i > 0 ? ", " : "") + JsonString(key) + ": " + (text ? JsonString(values[i]) : values[i]);
    }
    json += "}";
  }
  return json + (first ? "]" : "\n    ]");
}

// With allFields an object carries all child columns, otherwise only the name; the payments follow
// in both cases.
std::string ExportJson(const DataSet& data, bool allFields) {
  std::string json = "[";
  bool first = true;
  for (const records::ChildRecord& child : data.children) {
    json += first ? "\n  {" : ",\n  {";
    first = false;
    if (allFields) {
      for (const ChildColumn& column : ChildColumns()) {
        const std::string value = ColumnText(column, child);
        // The comma can always be written, because "payments" comes after the last column.
        json += "\n    " + JsonString(column.header) + ": " +
                (IsNumberColumn(column.kind) ? value : JsonString(value)) + ",";
      }
    } else {
      json += "\n    \"childName\": " + JsonString(ChildName(child)) + ",";
    }
    json += "\n    \"payments\": " + PaymentsJson(data, child) + "\n  }";
  }
  return json + (first ? "]\n" : "\n]\n");
}

}  // namespace

int RunExport(const Invocation& run) {
  const auto& operands = run.options.operands;
  // The count is tested first, so operands[0] is read only when it exists. A wrong word ends the
  // command before the folder is touched.
  if (operands.size() != 1 || (operands[0] != "children" && operands[0] != "payments")) {
    run.console.err << "xfer4: export needs one word: children or payments\n"
                    << "Usage: xfer4 export children|payments [--json] [-o FILE]\n";
    return kExitUsage;
  }
  const bool children = operands[0] == "children";
  const DataSet data =
      ReadDataSet(ReadFolder(run.dataDir, run.console.folderSteps), run.options.archive);
  std::string text;
  if (run.options.json) {
    text = ExportJson(data, children);
  } else {
    text = children ? ChildrenCsv(data) : PaymentsCsv(data);
  }
  return DeliverOutput(run, text);
}

}  // namespace xfer
