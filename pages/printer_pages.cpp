#include "pages/printer_pages.h"

#include <string_view>

namespace pages {

namespace {

constexpr const char* kLineEnd = "\r\n";
constexpr std::string_view kPageEnd = "\f\r\n";

}  // namespace

std::string PrinterBytes(const Pages& pages) {
  std::string bytes;
  for (const Page& page : pages) {
    for (const Line& line : page.lines) bytes += line.bytes() + kLineEnd;
    bytes += kPageEnd;
  }
  return bytes;
}

void WritePages(platform::PrinterStream& printer, const Pages& pages) {
  if (pages.empty()) {
    printer.abandonJob();  // nothing to print: the job is not left open
    return;
  }
  // The last page's form feed goes through the printer's own, which ends the job.
  const std::string bytes = PrinterBytes(pages);
  printer.write(std::string_view(bytes).substr(0, bytes.size() - kPageEnd.size()));
  printer.formFeed();
}

}  // namespace pages
