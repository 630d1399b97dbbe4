// The page model every printout is built in: pages of lines, each line a run of parts
// that are either text or the printer driver's control codes. A printer takes every
// byte; a reader (a PDF, a screen) sees the text parts only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pages {

struct Part {
  enum class Kind { Text, Codes };
  Kind kind = Kind::Text;
  std::string bytes;  // CP437 text, or the control codes exactly as they are sent
};

struct Line {
  Line() = default;
  // A line of plain text, one text part; not explicit, so that a page's lines can be
  // written as the texts they are.
  Line(std::string text);
  Line(const char* text);

  // What a reader sees: the text parts, control codes left out.
  std::string text() const;
  // What a printer is sent, line end left out: every part in order.
  std::string bytes() const;

  std::vector<Part> parts;
};

struct Page {
  std::vector<Line> lines;
};

using Pages = std::vector<Page>;

// Writes a page the way a printout reads from top to bottom: text and codes go onto the
// open line, which endLine closes. A left entry of a two-column list, for instance, leaves
// its line open for the next entry.
class PageWriter {
 public:
  void write(std::string_view text);
  void writeCodes(std::string_view codes);
  void endLine();
  // write(text), then endLine().
  void line(std::string_view text);
  // The page with the open line closed when anything was written onto it.
  Page finish();

 private:
  Page page_;
  Line open_;
  bool lineOpen_ = false;
};

// The lines with the spaces at their ends dropped (a line ending in codes keeps them).
Pages WithoutTrailingSpaces(Pages pages);

}  // namespace pages
