/*
 * Breaks text at spaces and fills lines greedily; runs of spaces collapse, and empty text gives no
 * lines.
 */
#include "kit/word_wrap.h"

namespace kit {

std::vector<std::string> WrapWords(std::string_view text, std::size_t width) {
  std::vector<std::string> lines;
  std::string line;
  const auto add = [&](std::string_view word) {
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
  };
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view word = text.substr(start, end - start);
    start = end + 1;
    // Cuts an overlong word into full-width pieces: "abcdefghij" at width 4 gives "abcd", "efgh"
    // and "ij", and the next word may join "ij". Width 0 would never shorten the word, hence the
    // guard.
    for (; width > 0 && word.size() > width; word.remove_prefix(width)) add(word.substr(0, width));
    if (!word.empty()) add(word);
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::vector<std::string> BoxTextLines(std::string_view text, std::size_t width) {
  std::vector<std::string> lines = WrapWords(text, width);
  // Added after wrapping, so a line can be width + 1 characters long.
  for (std::string& line : lines) line.insert(0, 1, ' ');
  return lines;
}

}  // namespace kit
