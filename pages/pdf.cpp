#include "pages/pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <memory>
#include <vector>

#include "kit/screen.h"

namespace pages {

namespace {

constexpr double kPageWidth = 612, kPageHeight = 792;  // US Letter, in points
constexpr double kMargin = 54, kFontSize = 10, kLineHeight = 12;
constexpr const char* kFontFamily = "DejaVu Sans Mono";
static_assert(kPdfLinesPerPage == static_cast<int>((kPageHeight - 2 * kMargin) / kLineHeight));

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

// The rows the line is drawn in, as many as it takes on paper: its text in rows of the
// printer's width, each without the spaces at its end, in UTF-8.
std::vector<std::string> DrawnRows(const Line& line) {
  const std::string text = line.text();
  std::vector<std::string> rows(PrintedRows(text));
  for (std::size_t r = 0; r < rows.size(); ++r) {
    std::string row = text.substr(r * kPrinterColumns, kPrinterColumns);
    row.erase(row.find_last_not_of(' ') + 1);
    rows[r] = kit::Cp437ToUtf8(row);
  }
  return rows;
}

}  // namespace

platform::Outcome<std::string> PdfDocument(const Pages& pages) {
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
      for (const Line& line : page.lines) {
        for (const std::string& text : DrawnRows(line)) {
          if (row == kPdfLinesPerPage) {
            cairo_show_page(cr.get());
            row = 0;
          }
          cairo_move_to(cr.get(), kMargin, kMargin + kLineHeight * (row + 1));
          cairo_show_text(cr.get(), text.c_str());
          ++row;
        }
      }
      cairo_show_page(cr.get());
    }
    // Drawing can fail in the context alone (the surface then knows nothing of it).
    const cairo_status_t drawn = cairo_status(cr.get());
    cairo_surface_finish(surface.get());
    status = drawn != CAIRO_STATUS_SUCCESS ? drawn : cairo_surface_status(surface.get());
  }
  // The font caches are given back once the document is made: nothing else draws text.
  cairo_debug_reset_static_data();
  FcFini();
  if (status != CAIRO_STATUS_SUCCESS) {
    return platform::Failure{std::string("cannot make the PDF: ") + cairo_status_to_string(status)};
  }
  return pdf;
}

}  // namespace pages
