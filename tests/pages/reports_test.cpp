// The reports built as pages from the records alone give the reviewed golden printouts
// byte for byte, and their PDF reads back as the printed lines.
#include "pages/reports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "pages/pdf.h"
#include "pages/printer_pages.h"
#include "records/real48.h"
#include "tests/support/golden.h"
#include "tests/support/pdf_lines.h"
#include "tests/support/sample_records.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::ChildWithPayments;
using testing_support::ExpectPrinterGolden;
using testing_support::PrintedLines;
using testing_support::ReadBack;
using testing_support::SampleChild;
using testing_support::SampleProvider;
using testing_support::SetPayment;

constexpr int kYear = 1996;

// The golden name is the file's stem: it finds the .prn file, names the PDF and labels a failure.
struct Case {
  const char* golden;
  pages::Pages pages;
};

// Both the printer test and the PDF test run over this one list, so a report added here is checked
// in both forms and needs a golden file of its own.
std::vector<Case> Cases() {
  const records::ProviderRecord provider = SampleProvider();
  const records::ChildRecord children[] = {SampleChild("Amy Smith"), SampleChild("Zoe Adams")};
  records::ChildRecord newChild = records::ChildRecord::NewChild();
  // Amounts are stored as Real48, so the value is rounded to what that type can hold before it is
  // set.
  newChild.setRateAmount(records::RoundToReal48(1234.5L));
  records::ChildRecord all = ChildWithPayments({});
  // Fills all 53 slots with amounts equal to their slot numbers, so a misplaced row shows. k % 28
  // + 1 keeps the day between 1 and 28: slot 1 gives Sep 2, slot 28 gives Sep 1 and slot 53 gives
  // Sep 26.
  for (int k = 1; k <= 53; ++k)
    SetPayment(all, k, "Sep " + std::to_string(k % 28 + 1) + ", 1996", k);
  records::ChildRecord large = ChildWithPayments({1});
  SetPayment(large, 1, "Feb 2, 1996", records::RoundToReal48(1234.56L));
  // The lambda holds the provider by reference, so it may only be called inside this function.
  const auto history = [&](const records::ChildRecord& child) {
    return pages::PaymentHistory(child, provider, kYear);
  };
  // An empty list and a list of one blank record are separate cases, as are a record without
  // payments and a wholly blank one. The gap and last-slots cases leave unused slots before used
  // ones.
  return {
      {"child_list_empty", pages::ChildList({}, provider)},
      {"child_list_two", pages::ChildList(children, provider)},
      {"child_list_blank", pages::ChildList({{records::ChildRecord{}}}, {})},
      {"information_sheet", pages::InformationSheet(children[0], provider)},
      {"information_sheet_new_child", pages::InformationSheet(newChild, {})},
      {"payments_none", history(ChildWithPayments({}))},
      {"payments_three", history(ChildWithPayments({1, 2, 3}))},
      {"payments_gap", history(ChildWithPayments({1, 3, 4}))},
      {"payments_all_slots", history(all)},
      {"payments_last_two_slots", history(ChildWithPayments({52, 53}))},
      {"payments_large_amounts", history(large)},
      {"payments_blank_record", history(records::ChildRecord{})},
  };
}

TEST(Reports, PagesGiveTheGoldenPrintoutsByteForByte) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.golden);
    // Each of these reports must fit on one page, even the history with every slot filled.
    ASSERT_EQ(c.pages.size(), 1u);
    ExpectPrinterGolden(std::string("printing/") + c.golden + ".prn", pages::PrinterBytes(c.pages));
  }
}

TEST(Reports, TheChildListsPrinterResetIsACodeNoReaderSees) {
  const pages::Pages list = pages::ChildList({}, SampleProvider());
  // The first line is there even for a list without children; the reset has that line to itself,
  // so it holds bytes and no text.
  const pages::Line& first = list[0].lines[0];
  EXPECT_EQ(first.bytes(), "\x1b@");
  EXPECT_EQ(first.text(), "");
}

TEST(Reports, ThePdfReadsBackAsThePrintedLines) {
  const testing_support::TempDir dir;
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.golden);
    const auto pdf = pages::PdfDocument(c.pages);
    ASSERT_TRUE(pdf) << pdf.message();
    const std::filesystem::path file = dir.path() / (std::string(c.golden) + ".pdf");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before ReadBack opens it. Binary mode keeps the PDF's bytes as they are.
    std::ofstream(file, std::ios::binary) << *pdf;
    // Compares with the lines of the same pages and not with a golden file, so a difference here
    // points to the PDF writer or its reading back.
    EXPECT_EQ(ReadBack(file), PrintedLines(c.pages));
  }
}

}  // namespace
