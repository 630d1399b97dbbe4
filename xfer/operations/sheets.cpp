/*
 * Delivers pages to the places the options name: text output, a PDF file, the printer.
 * DeliverPrintout is given the pages with their text ready, while DeliverPages calls a maker and
 * writes its pages through PageText; both leave the PDF and the printer to PrintOrPdf. Text comes
 * first, then the PDF, then the printer, and a step that fails stops those after it.
 * ChosenChildren picks the children that callers make pages for.
 */
#include "xfer/operations/sheets.h"

#include "pages/pdf.h"
#include "pages/printer_pages.h"
#include "platform/printer.h"
#include "platform/printer_ports.h"
#include "xfer/base/failure.h"
#include "xfer/base/output.h"
#include "xfer/formats/field_text.h"

namespace xfer {

namespace {

// Writes pages as text one by one, a blank line between two.
class PageText {
 public:
  explicit PageText(Output& out) : out_(out) {}
  void operator()(const Page& page) {
    if (!first_) out_ << '\n';
    first_ = false;
    for (const pages::Line& line : page.lines) out_ << Utf8(TrimRight(line.text())) << '\n';
  }

 private:
  Output& out_;
  bool first_ = true;
};

}  // namespace

platform::Outcome<> PrintPages(const pages::Pages& pages, const std::filesystem::path& dataDir) {
  platform::PrinterStream printer(platform::OpenConfiguredPrinter(dataDir, pages::kPrintJobTitle));
  // Asked before beginJob, so that a printer that is not ready is sent no part of the job; the
  // words "nothing was printed" depend on this order.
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

std::vector<const records::ChildRecord*> ChosenChildren(const Invocation& run,
                                                        const DataSet& data) {
  std::vector<const records::ChildRecord*> children;
  if (!run.options.childName) {
    // The pointers lead into data.children, so data must outlive the result and its children must
    // not move.
    for (const records::ChildRecord& child : data.children) children.push_back(&child);
    return children;
  }
  children = ChildrenNamed(data, *run.options.childName);
  if (children.empty()) throw NoChildNamed(*run.options.childName);
  return children;
}

Failure NoChildNamed(std::string_view name) {
  return Failure::Told("no child is named \"" + std::string(name) +
                       "\"; \"xfer4 export children\" lists every name");
}

namespace {

// The pages to the printer and as a PDF, as the options ask; returns the exit code, or
// throws a Failure.
int PrintOrPdf(const Invocation& run, const pages::Pages& pages) {
  const Options& o = run.options;
  // The PDF comes before the printer: if it cannot be made or written, the throw happens before
  // any paper is used.
  if (o.pdfFile) {
    // A failure to make the document takes the place of the write's outcome, so one test below
    // covers both.
    const auto pdf = pages::PdfDocument(pages);
    const auto written = pdf ? WriteWholeFile(run.console.workingDir / *o.pdfFile, *pdf)
                             : platform::Outcome<>(pdf.failure());
    if (!written) throw Failure::Told(written.message());
  }
  if (o.print) {
    if (const auto printed = PrintPages(pages, run.dataDir); !printed)
      throw Failure::Told(printed.message());
  }
  return kExitOk;
}

// With -o there is text whatever else is asked; without it, just when neither --print nor --pdf is
// given. So --pdf alone gives no text, and --pdf with -o gives both.
bool TextWanted(const Options& o) {
  return o.outputFile || (!o.print && !o.pdfFile);
}

}  // namespace

int DeliverPrintout(const Invocation& run, const pages::Pages& pages, std::string_view text) {
  if (TextWanted(run.options)) {
    if (const int code = DeliverOutput(run, text); code != kExitOk) return code;
  }
  return PrintOrPdf(run, pages);
}

int DeliverPages(const Invocation& run, const PageMaker& make, std::string_view noPage) {
  const Options& o = run.options;
  const auto none = [&] {
    run.console.err << "xfer4: " << noPage << "\n";
    return false;
  };
  if (!o.print && !o.pdfFile) {
    // Only text: written as the pages are made.
    return DeliverOutput(run, [&](Output& out) {
      // std::ref makes the maker call this very object, whose first_ remembers whether a blank
      // line is due. When no page was made, none() tells noPage and hands false to DeliverOutput.
      PageText text(out);
      return make(std::ref(text)) > 0 || none();
    });
  }
  // The printer and the PDF take the pages whole; the text, when asked for too, is
  // written from the same pages.
  pages::Pages sheets;
  // The pages are counted before anything is delivered, so a run without pages returns before the
  // -o file, the PDF or the printer is reached.
  if (make([&](const Page& page) { sheets.push_back(page); }) == 0) {
    none();
    return kExitFailure;
  }
  sheets = pages::WithoutTrailingSpaces(std::move(sheets));
  if (o.outputFile) {
    const int code = DeliverOutput(run, [&](Output& out) {
      PageText text(out);
      for (const Page& page : sheets) text(page);
      return true;
    });
    if (code != kExitOk) return code;
  }
  return PrintOrPdf(run, sheets);
}

}  // namespace xfer
