#include "pages/printer_pages.h"

namespace pages {

namespace {

constexpr const char* kLineEnd = "\r\n";
constexpr const char* kPageEnd = "\f\r\n";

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
  for (std::size_t p = 0; p < pages.size(); ++p) {
    for (const Line& line : pages[p].lines) {
      printer.write(line.bytes());
      printer.endLine();
    }
    if (p + 1 < pages.size()) {
      printer.write(kPageEnd);
    } else {
      printer.formFeed();
    }
  }
}

}  // namespace pages
