#include "xfer/sheets.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <memory>

#include "platform/printer.h"
#include "platform/printer_ports.h"
#include "xfer/field_text.h"
#include "xfer/output.h"

namespace xfer {

namespace {

constexpr double kPageWidth = 612, kPageHeight = 792;  // US Letter, in points
constexpr double kMargin = 54, kFontSize = 10, kLineHeight = 12;
constexpr const char* kFontFamily = "DejaVu Sans Mono";
static_assert(kSheetLinesPerPage == static_cast<int>((kPageHeight - 2 * kMargin) / kLineHeight));

cairo_status_t AppendToString(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};

}  // namespace

namespace {

void WritePageText(const Page& page, bool first, Output& out) {
  if (!first) out << '\n';
  for (const std::string& line : page.lines) out << Utf8(TrimRight(line)) << '\n';
}

}  // namespace

platform::Outcome<> PrintPages(const std::vector<Page>& pages,
                               const std::filesystem::path& dataDir) {
  platform::PrinterStream printer(platform::OpenConfiguredPrinter(dataDir));
  if (const platform::Outcome<> ready = printer.ready(); !ready) {
    return platform::Failure{"the printer is not ready (" + ready.message() +
                             "): check that it is switched on, on line and has paper, "
                             "then try again (nothing was printed)"};
  }
  printer.beginJob();
  for (std::size_t p = 0; p < pages.size() && printer.job(); ++p) {
    for (const std::string& line : pages[p].lines) {
      printer.write(TrimRight(line));
      printer.endLine();
    }
    if (p + 1 < pages.size()) printer.write("\f\r\n");
  }
  if (!printer.job()) {
    platform::Failure problem{"printing failed: " + printer.job().message()};
    printer.abandonJob();
    return problem;
  }
  printer.formFeed();
  if (!printer.job()) return platform::Failure{"printing failed: " + printer.job().message()};
  return {};
}

platform::Outcome<> WritePdf(const std::vector<Page>& pages, const std::filesystem::path& path) {
  std::string pdf;
  cairo_status_t status = CAIRO_STATUS_SUCCESS;
  {
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
        cairo_pdf_surface_create_for_stream(AppendToString, &pdf, kPageWidth, kPageHeight));
    std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(surface.get()));
    cairo_select_font_face(cr.get(), kFontFamily, CAIRO_FONT_SLANT_NORMAL,
                           CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr.get(), kFontSize);
    cairo_set_source_rgb(cr.get(), 0, 0, 0);
    for (const Page& page : pages) {
      int row = 0;
      for (const std::string& line : page.lines) {
        if (row == kSheetLinesPerPage) {
          cairo_show_page(cr.get());
          row = 0;
        }
        cairo_move_to(cr.get(), kMargin, kMargin + kLineHeight * (row + 1));
        cairo_show_text(cr.get(), Utf8(TrimRight(line)).c_str());
        ++row;
      }
      cairo_show_page(cr.get());
    }
    cairo_surface_finish(surface.get());
    status = cairo_surface_status(surface.get());
  }
  // The font caches are given back once the document is made: nothing else draws text.
  cairo_debug_reset_static_data();
  FcFini();
  if (status != CAIRO_STATUS_SUCCESS) {
    return platform::Failure{std::string("cannot make the PDF: ") + cairo_status_to_string(status)};
  }
  return WriteWholeFile(path, pdf);
}

std::optional<std::vector<const records::ChildRecord*>> ChosenChildren(const Invocation& run,
                                                                       const DataSet& data) {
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

int DeliverPages(const Invocation& run, const PageMaker& make, std::string_view noPage) {
  const Options& o = run.options;
  const auto none = [&] {
    run.console.err << "xfer4: " << noPage << "\n";
    return false;
  };
  if (o.outputFile || (!o.print && !o.pdfFile)) {
    const int code = DeliverOutput(run, [&](Output& out) {
      const std::size_t made = make([&, first = true](const Page& page) mutable {
        WritePageText(page, first, out);
        first = false;
      });
      return made > 0 || none();
    });
    if (code != kExitOk || (!o.print && !o.pdfFile)) return code;
  }
  // The printer and the PDF take the pages whole.
  std::vector<Page> pages;
  if (make([&](const Page& page) { pages.push_back(page); }) == 0) {
    none();
    return kExitFailure;
  }
  if (o.pdfFile) {
    if (const auto written = WritePdf(pages, run.console.workingDir / *o.pdfFile); !written) {
      run.console.err << "xfer4: " << written.message() << "\n";
      return kExitFailure;
    }
  }
  if (o.print) {
    if (const auto printed = PrintPages(pages, run.dataDir); !printed) {
      run.console.err << "xfer4: " << printed.message() << "\n";
      return kExitFailure;
    }
  }
  return kExitOk;
}

}  // namespace xfer
