#include <sstream>

#include "shell/shell.h"

namespace shell {

namespace {

constexpr std::size_t kLineWidth = 60;

// The text broken between words into lines of the box, each with a blank either side.
std::vector<std::string> BoxLines(const std::string& text) {
  std::vector<std::string> lines{" "};
  std::istringstream words(text);
  std::string word, line;
  while (words >> word) {
    if (!line.empty() && line.size() + 1 + word.size() > kLineWidth) {
      lines.push_back(" " + line + " ");
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty()) lines.push_back(" " + line + " ");
  lines.push_back(" ");
  return lines;
}

}  // namespace

void SaveRoster(AppState& state) {
  const std::optional<std::string> failure =
      state.childFile.saveRoster(state.roster, state.currentChild);
  if (failure) ShowProblem(state.ui, BoxLines(*failure));
}

}  // namespace shell
