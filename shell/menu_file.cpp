/*
 * Turns the menu definition file into a menu model. LoadMenu resolves the file's name through the
 * folder listing, takes the text in one go, has it cut into lines, drops the header and hands the
 * rest to kit::BuildMenu. A file that does not open and a menu without titles give the same
 * failure text, while a read that breaks off throws.
 */
#include "shell/menu_file.h"

#include "platform/dos_name.h"
#include "platform/file_io.h"
#include "platform/plain_file.h"
#include "platform/run_error.h"
#include "services/app_state.h"

namespace shell {

namespace {

constexpr std::size_t kLineLimit = 255;
constexpr char kEndOfText = 26;  // Ctrl+Z

// The whole file, or nothing when it cannot be opened as a plain file for reading (a FIFO
// is never waited on).
std::optional<std::string> ReadWhole(const std::filesystem::path& path) {
  const platform::OpenedFile file = platform::OpenPlainFile(path);
  if (file.state != platform::OpenedFile::Opened) return std::nullopt;
  std::string text;
  if (platform::ReadToEnd(file.fd, text) != 0)
    throw platform::RunError(platform::err::ShortRead,
                             std::string(records::kMenuFileName) + ", reading the menu");
  return text;
}

}  // namespace

std::vector<std::string> MenuFileLines(std::string_view text) {
  // The cut comes before the split, so text after the Ctrl+Z cannot add a line.
  if (const auto end = text.find(kEndOfText); end != std::string_view::npos) {
    text = text.substr(0, end);
  }
  std::vector<std::string> lines;
  while (!text.empty()) {
    const auto lf = text.find('\n');
    std::string_view line = text.substr(0, lf);
    // A last line without LF still counts and a final LF adds no empty line: "A LF B" and "A LF B
    // LF" both give A and B.
    text = (lf == std::string_view::npos) ? std::string_view{} : text.substr(lf + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line.substr(0, kLineLimit));
  }
  return lines;
}

platform::Outcome<kit::MenuModel> LoadMenu(const platform::DosFolderListing& folder) {
  const std::filesystem::path& dir = folder.dir();
  const platform::Failure noMenu{"BRELO 4 cannot offer its commands: the menu file " +
                                 std::string(records::kMenuFileName) + " in " + dir.string() +
                                 " is missing, unreadable or empty."};
  const std::optional<std::string> text = ReadWhole(folder.path(records::kMenuFileName));
  if (!text) return noMenu;
  std::vector<std::string> lines = MenuFileLines(*text);
  // Erasing from an empty vector is undefined, hence the test for a file without lines.
  if (!lines.empty()) lines.erase(lines.begin());
  kit::MenuModel menu = kit::BuildMenu(lines);
  if (menu.titles.empty()) return noMenu;
  return menu;
}

}  // namespace shell
