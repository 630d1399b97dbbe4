// A PDF of printed pages read back with pdftotext, beside the lines the same pages print:
// each page's lines that hold text, the spaces at their ends dropped (pdftotext keeps blank
// lines only as far as it judges the gaps between lines of text).
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "kit/screen.h"
#include "pages/page.h"
#include "tests/support/command_output.h"

namespace testing_support {

using PageLines = std::vector<std::vector<std::string>>;

inline std::string TrimmedRight(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

inline void DropBlankLines(std::vector<std::string>& lines) {
  std::erase(lines, std::string());
}

// The printed lines as a reader sees them on an 80-column printer: the text parts, a
// longer line going on in the next row.
inline PageLines PrintedLines(const pages::Pages& pages) {
  PageLines printed;
  for (const pages::Page& page : pages) {
    std::vector<std::string>& lines = printed.emplace_back();
    for (const pages::Line& line : page.lines) {
      const std::string text = line.text();
      for (std::size_t at = 0; at == 0 || at < text.size(); at += 80)
        lines.push_back(TrimmedRight(kit::Cp437ToUtf8(text.substr(at, 80))));
    }
    DropBlankLines(lines);
  }
  return printed;
}

// pdftotext's reading of the document in the font's fixed pitch: every line where it
// stands, moved left by the page's margin of nine columns.
inline PageLines ReadBack(const std::filesystem::path& pdf) {
  constexpr std::size_t kMarginColumns = 9;
  const std::string text = CommandOutput("pdftotext -fixed 6.02 '" + pdf.string() + "' -");
  PageLines read(1);
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] == '\f') {
      DropBlankLines(read.back());
      read.emplace_back();
      ++at;
      continue;
    }
    const std::size_t end = std::min(text.find_first_of("\n\f", at), text.size());
    std::string line = TrimmedRight(text.substr(at, end - at));
    read.back().push_back(line.size() > kMarginColumns ? line.substr(kMarginColumns) : "");
    at = end < text.size() && text[end] == '\n' ? end + 1 : end;
  }
  DropBlankLines(read.back());
  if (read.back().empty()) read.pop_back();
  return read;
}

// A job as sent to the printer (CR LF ending each line, a form feed each page, code page
// 437), as the same pages: what a reader sees on its 80-column paper.
inline PageLines PrintedJobLines(std::string_view job) {
  PageLines printed;
  std::size_t at = 0;
  while (at < job.size()) {
    const std::size_t pageEnd = std::min(job.find('\f', at), job.size());
    std::vector<std::string>& lines = printed.emplace_back();
    std::size_t line = at;
    while (line < pageEnd) {
      const std::size_t end = std::min(job.find("\r\n", line), pageEnd);
      const std::string text(job.substr(line, end - line));
      for (std::size_t k = 0; k == 0 || k < text.size(); k += 80)
        lines.push_back(TrimmedRight(kit::Cp437ToUtf8(text.substr(k, 80))));
      line = end + 2;
    }
    DropBlankLines(lines);
    at = pageEnd + 1;
    if (job.substr(at, 2) == "\r\n") at += 2;  // the form feed's own line end
  }
  return printed;
}

}  // namespace testing_support
