/*
 * Writes the children or their payments as CSV or JSON, and passes the attendance and ledger
 * exports on to their own functions. The CSV of the children works from a field set; the other
 * forms go through SortedChildRecords and fetch each child's entries with PaymentsOfChild.
 * VisitPaymentValues and kPaymentColumns together fix the order of a payment's values for both
 * formats, so they must be changed together.
 */
#include <array>
#include <iostream>
#include <string>
#include <vector>

#include "xfer/access/data_folder.h"
#include "xfer/access/record_files.h"
#include "xfer/access/record_source.h"
#include "xfer/base/commands.h"
#include "xfer/base/output.h"
#include "xfer/base/usage.h"
#include "xfer/formats/child_columns.h"
#include "xfer/formats/field_text.h"
#include "xfer/formats/table_writers.h"
#include "xfer/operations/attendance_commands.h"
#include "xfer/operations/child_fields.h"
#include "xfer/operations/history_by_name.h"
#include "xfer/operations/ledger_commands.h"
#include "xfer/operations/payments.h"

namespace xfer {

namespace {

std::string ChildName(const records::ChildRecord& child) {
  return Utf8(StoredView(child.bytes(), records::child::childName));
}

// The columns of one payment row after the child's name. Like the child's columns, they
// are JSON keys as they stand: letters only.
constexpr std::array<std::string_view, 12> kPaymentColumns{
    "slot",      "entryDate", "periodFrom", "periodThrough", "monday", "tuesday",
    "wednesday", "thursday",  "friday",     "saturday",      "sunday", "amountPaid"};
// The hours must fill indexes 4 to 10, Monday to Sunday; a column put in before them without
// moving them on stops the build here.
static_assert(kPaymentColumns[4] == kWeekdayNames[0] && kPaymentColumns[10] == kWeekdayNames[6]);

// The payment's values in the order of kPaymentColumns, each with whether it is text.
template <class Visit>
void VisitPaymentValues(const Payment& p, Visit&& visit) {
  // PaymentsJson picks each key by counting these calls, so there must be exactly twelve, in
  // column order. Values marked false are written to JSON without quotes and must therefore read
  // as numbers.
  visit(std::to_string(p.slot), false);
  visit(EntryDateText(p.entryDate), true);
  visit(DateText(p.periodFrom), true);
  visit(DateText(p.periodThrough), true);
  for (float h : p.hours) visit(HoursText(h), false);
  visit(MoneyText(p.amountPaid), false);
}

// The header and the rows both run over ChildColumns(), so a column added there appears in both at
// the same place.
bool ChildrenCsv(const ChildFields& children, Output& out) {
  CsvLine header(out);
  for (const ChildColumn& column : ChildColumns()) header << column.header;
  header.end();
  ForEachChild(children, [&](const records::ChildRecord& child) {
    CsvLine row(out);
    for (const ChildColumn& column : ChildColumns())
      row.cell(ColumnText(column, child), !IsNumberColumn(column.kind));
    row.end();
  });
  return true;
}

bool PaymentsCsv(const HistoryByName& history, SortedChildRecords& children, Output& out) {
  CsvLine header(out);
  header << "childName";
  for (std::string_view column : kPaymentColumns) header << column;
  header.end();
  for (std::size_t i = 0; i < children.size(); ++i) {
    const records::ChildRecord& child = children.at(i);
    // The name is repeated on each payment's row; a child without payments gets no row at all.
    const std::string name = ChildName(child);
    for (const Payment& payment : PaymentsOfChild(history, child)) {
      CsvLine row(out);
      row.cell(name, true);
      VisitPaymentValues(payment,
                         [&](const std::string& value, bool text) { row.cell(value, text); });
      row.end();
    }
  }
  return true;
}

// Writes the array alone, with nothing after it, so that the caller closes the object. Without
// payments `first` stays true and the result is [] on one line.
void PaymentsJson(const HistoryByName& history, const records::ChildRecord& child, Output& out) {
  out << "[";
  bool first = true;
  for (const Payment& payment : PaymentsOfChild(history, child)) {
    out << (first ? "\n      {" : ",\n      {");
    first = false;
    // The child's name is carried by the enclosing object; JSON strings carry no apostrophe.
    std::size_t i = 0;
    // The counter lives outside the lambda and goes up once a value: 0 gives the key slot, 11
    // gives amountPaid.
    VisitPaymentValues(payment, [&](const std::string& value, bool text) {
      out << (i > 0 ? ", \"" : "\"") << kPaymentColumns[i] << "\": ";
      if (text) {
        out << JsonString(value);
      } else {
        out << value;
      }
      ++i;
    });
    out << "}";
  }
  out << (first ? "]" : "\n    ]");
}

bool ExportJson(const HistoryByName& history, SortedChildRecords& children, bool allFields,
                Output& out) {
  out << "[";
  bool first = true;
  for (std::size_t i = 0; i < children.size(); ++i) {
    const records::ChildRecord& child = children.at(i);
    out << (first ? "\n  {" : ",\n  {");
    first = false;
    // RunExport sets this for the word children; for payments an object holds only the name and
    // the payments.
    if (allFields) {
      for (const ChildColumn& column : ChildColumns()) {
        const std::string value = ColumnText(column, child);
        out << "\n    \"" << column.header << "\": ";
        if (IsNumberColumn(column.kind)) {
          out << value << ",";
        } else {
          out << JsonString(value) << ",";
        }
      }
    } else {
      out << "\n    \"childName\": " << JsonString(ChildName(child)) << ",";
    }
    // Written last in each object and never left out, which is why the fields before it can all
    // end in a comma.
    out << "\n    \"payments\": ";
    PaymentsJson(history, child, out);
    out << "\n  }";
  }
  // Without children the opening bracket is closed on the same line, which is still valid JSON.
  out << (first ? "]\n" : "\n]\n");
  return true;
}

}  // namespace

int RunExport(const Invocation& run) {
  const auto& operands = run.options.operands;
  // Passed on ahead of the check of --from and --to below, which would otherwise refuse them for
  // attendance too.
  if (operands.size() == 1 && operands[0] == "attendance") return RunExportAttendance(run);
  if (operands.size() == 1 && operands[0] == "ledger") return RunExportLedger(run);
  if (operands.size() != 1 || (operands[0] != "children" && operands[0] != "payments")) {
    throw UsageFailure(run, "export needs one word: children, payments, attendance or ledger");
  }
  if (run.options.from || run.options.to)
    throw UsageFailure(run, "--from and --to choose the visits of export attendance");
  const bool children = operands[0] == "children";
  const Reading reading = run.source.read(run.console.folderSteps);
  // The CSV of the children shows no payment, so it reads none.
  if (children && !run.options.json) {
    const ChildFieldSet set = ReadChildFieldSet(reading, run.options.archive);
    return DeliverOutput(run, [&](Output& out) { return ChildrenCsv(set.children, out); });
  }
  // The children are read again in order a piece at a time and each one's entries of the
  // payment history when its turn comes: neither file is held whole.
  SortedChildRecords records(reading, run.options.archive);
  // The index of names is built here, before the output starts; the entries themselves are read
  // while it is being written.
  const HistoryByName history(reading);
  return DeliverOutput(run, [&](Output& out) {
    if (run.options.json) return ExportJson(history, records, children, out);
    return PaymentsCsv(history, records, out);
  });
}

}  // namespace xfer
