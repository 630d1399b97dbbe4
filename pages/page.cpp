/*
 * Builds pages line by line and reads lines back as text or as printer bytes. A PageWriter
 * collects parts on its open line, endLine moves that line to the page, and finish hands the page
 * over, leaving the writer empty and ready for another.
 */
#include "pages/page.h"

#include <utility>

namespace pages {

Line::Line(std::string text) : parts{Part{Part::Kind::Text, std::move(text)}} {}

// Lets a bare literal become a Line in one conversion; going through std::string would take two,
// which C++ does not chain implicitly.
Line::Line(const char* text) : Line(std::string(text)) {}

std::string Line::text() const {
  std::string text;
  for (const Part& part : parts) {
    if (part.kind == Part::Kind::Text) text += part.bytes;
  }
  return text;
}

std::string Line::bytes() const {
  std::string bytes;
  for (const Part& part : parts) bytes += part.bytes;
  return bytes;
}

void PageWriter::write(std::string_view text) {
  open_.parts.push_back(Part{Part::Kind::Text, std::string(text)});
  lineOpen_ = true;
}

void PageWriter::writeCodes(std::string_view codes) {
  open_.parts.push_back(Part{Part::Kind::Codes, std::string(codes)});
  lineOpen_ = true;
}

void PageWriter::endLine() {
  page_.lines.push_back(std::exchange(open_, Line{}));
  lineOpen_ = false;
}

void PageWriter::line(std::string_view text) {
  write(text);
  endLine();
}

Page PageWriter::finish() {
  if (lineOpen_) endLine();
  return std::exchange(page_, Page{});
}

Pages WithoutTrailingSpaces(Pages pages) {
  for (Page& page : pages) {
    for (Line& line : page.lines) {
      for (auto part = line.parts.rbegin();
           part != line.parts.rend() && part->kind == Part::Kind::Text; ++part) {
        // For a part of spaces only, find_last_not_of gives npos and npos + 1 is 0, so the whole
        // part is emptied and the part before it is trimmed next.
        part->bytes.erase(part->bytes.find_last_not_of(' ') + 1);
        if (!part->bytes.empty()) break;
      }
    }
  }
  return pages;
}

}  // namespace pages
