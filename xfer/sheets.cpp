/*
 * Delivers finished pages as text, as a PDF file or to the printer, and picks the children a
 * printout covers. DeliverPages trims the pages once and hands the same trimmed pages on for every
 * form. DeliverPrintout then tries text, PDF and printer in that order and stops at the first
 * failure, leaving what was already delivered in place.
 */
#include "xfer/sheets.h"

#include "pages/printer_pages.h"
#include "platform/printer.h"
#include "platform/printer_ports.h"
#include "xfer/field_text.h"
#include "xfer/output.h"

namespace xfer {

std::string PagesText(const std::vector<Page>& pages) {
  std::string text;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    // The extra line end goes before every page but the first, so the text neither starts nor ends
    // with a separator.
    if (p > 0) text += "\n";
    for (const pages::Line& line : pages[p].lines) text += Utf8(TrimRight(line.text())) + "\n";
  }
  return text;
}

platform::Outcome<> PrintPages(const pages::Pages& pages, const std::filesystem::path& dataDir) {
  platform::PrinterStream printer(platform::OpenConfiguredPrinter(dataDir));
  // Asked before the job begins, which is what lets the message say that nothing was printed.
  if (const platform::Outcome<> ready = printer.ready(); !ready) {
    return platform::Failure{"the printer is not ready (" + ready.message() +
                             "): check that it is switched on, on line and has paper, "
                             "then try again (nothing was printed)"};
  }
  printer.beginJob();
  pages::WritePages(printer, pages);
  if (!printer.job()) return platform::Failure{"printing failed: " + printer.job().message()};
  return {};
}

std::optional<std::vector<const records::ChildRecord*>> ChosenChildren(const Invocation& run,
                                                                       const DataSet& data) {
  // The pointers lead into data.children, so the data set must outlive the result and its vector
  // must not be changed meanwhile.
  std::vector<const records::ChildRecord*> children;
  if (!run.options.childName) {
    for (const records::ChildRecord& child : data.children) children.push_back(&child);
    return children;
  }
  children = ChildrenNamed(data, *run.options.childName);
  if (children.empty()) {
    run.console.err << "xfer4: no child is named \"" << *run.options.childName
                    << "\"; \"xfer4 export children\" lists every name\n";
    return std::nullopt;
  }
  return children;
}

int DeliverPrintout(const Invocation& run, const pages::Pages& pages, std::string_view text) {
  const Options& o = run.options;
  int code = kExitOk;
  // With --pdf alone no text is sent; with -o and --pdf both the text file and the PDF are made.
  if (o.outputFile || (!o.print && !o.pdfFile)) code = DeliverOutput(run, text);
  if (code == kExitOk && o.pdfFile) {
    const auto pdf = pages::PdfDocument(pages);
    const auto written = pdf ? WriteWholeFile(run.console.workingDir / *o.pdfFile, *pdf)
                             : platform::Outcome<>(pdf.failure());
    if (!written) {
      run.console.err << "xfer4: " << written.message() << "\n";
      code = kExitFailure;
    }
  }
  if (code == kExitOk && o.print) {
    if (const auto printed = PrintPages(pages, run.dataDir); !printed) {
      run.console.err << "xfer4: " << printed.message() << "\n";
      code = kExitFailure;
    }
  }
  return code;
}

int DeliverPages(const Invocation& run, const std::vector<Page>& sheets) {
  const pages::Pages trimmed = pages::WithoutTrailingSpaces(sheets);
  return DeliverPrintout(run, trimmed, PagesText(trimmed));
}

}  // namespace xfer
