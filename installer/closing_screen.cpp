/*
 * Draws the end of an installation: a report on the files, a closing line, then a wait for Enter.
 * ShowClosingLine leaves the cursor just past its text, and WaitForEnter takes that position as
 * the start of its typing field, so it must come afterwards with no cursor move in between.
 */
#include "installer/closing_screen.h"

#include <string>
#include <vector>

#include "installer/colours.h"
#include "installer/welcome_panel.h"
#include "kit/keys.h"

namespace installer {
namespace {

// Fills the typing field, so erasing a character puts this back, not a space.
constexpr std::uint8_t kFullBlock = 219;
constexpr int kTextCol = 5;
constexpr int kTextWidth = 72;

std::string_view ClosingText(InstallEnd end) {
  switch (end) {
    case InstallEnd::Complete:
      // Leaves the switch for the return below it, which gives the text for a complete
      // installation.
      break;
    case InstallEnd::Incomplete:
      return "Installation Incomplete. Press Enter To Exit";
    case InstallEnd::NothingInstalled:
      return "Nothing Was Installed. Press Enter To Exit";
  }
  return "Installation Complete. Press Enter To Exit";
}

std::string_view Reason(FileOutcome outcome) {
  switch (outcome) {
    case FileOutcome::Copied:
      return "copied";
    case FileOutcome::Kept:
      return "kept: your data there was not replaced";
    case FileOutcome::SameFile:
      return "not copied: source and destination are the same file";
    case FileOutcome::SourceMissing:
      return "not copied: missing from the installation medium";
    case FileOutcome::CannotCreate:
      return "not copied: cannot be created in the destination";
    case FileOutcome::LinkInTheWay:
      return "not copied: a symbolic link stands in its place";
    case FileOutcome::ProgramRunning:
      return "not copied: the program is running; leave it first";
    case FileOutcome::DiskFull:
      return "INCOMPLETE: the disk is full";
  }
  return {};
}

std::string Cut(std::string text) {
  // Text written at column 5 thus ends by column 76, and the indented file lines by column 78.
  if (text.size() > kTextWidth) text.resize(kTextWidth);
  return text;
}

std::vector<std::string> Summary(const InstallReport& report) {
  // Tested before the counts: a directory problem is the only line of the summary, whatever the
  // file list holds.
  if (report.directoryProblem)
    return {"Cannot make " + report.destination + ": " + report.directoryProblem->message + "."};
  if (report.programRunning)
    return {"BRELO 4 is running in " + report.destination + ", so nothing was copied.",
            "Leave the program there first, then install again."};
  // Anything but Copied counts as not copied, kept data included. With 10 of 12 copied, the list
  // below the summary has two files to name.
  const int copied = report.count(FileOutcome::Copied);
  const int all = static_cast<int>(report.files.size());
  if (copied == all)
    return {"All " + std::to_string(all) + " files installed in " + report.destination + "."};
  return {std::to_string(copied) + " of " + std::to_string(all) + " files copied to " +
          report.destination + "; the others:"};
}

}  // namespace

void ShowInstallReport(kit::Ui& ui, const InstallReport& report) {
  kit::Screen& screen = ui.screen();
  const std::uint8_t text = Attr(ui, Role::Report);
  const kit::Rect inside{kTextBox.left + 1, kTextBox.top + 1, kTextBox.right - 1,
                         kTextBox.bottom - 1};
  screen.fill(inside, ' ', Attr(ui, Role::Box));
  int row = inside.top;
  for (std::string& line : Summary(report))
    screen.write(kTextCol, row++, Cut(std::move(line)), text);
  for (const FileReport& file : report.files) {
    // Copied files get no line, and files that would fall below the last inside row are left out,
    // which spares the bottom border.
    if (file.outcome == FileOutcome::Copied || row > inside.bottom) continue;
    std::string line(file.name);
    // Brings each name to 15 characters so that the reasons line up; a longer name is cut.
    line.resize(15, ' ');
    line += Reason(file.outcome);
    screen.write(kTextCol + 2, row++, Cut(line), text);
  }
}

void ShowClosingLine(kit::Ui& ui, InstallEnd end) {
  kit::Screen& screen = ui.screen();
  screen.fill(kFieldBox, kFullBlock, Attr(ui, Role::Box));
  const std::string_view text = ClosingText(end);
  screen.write(kTextCol, 19, text, Attr(ui, Role::Closing));
  // One column stays free after the text: 42 characters from column 5 put the cursor at column 48.
  screen.setCursor(kTextCol + static_cast<int>(text.size()) + 1, 19, kit::CursorShape::Underline);
}

void WaitForEnter(kit::Ui& ui) {
  kit::Screen& screen = ui.screen();
  const int start = screen.cursorCol();
  const int row = screen.cursorRow();
  int col = start;
  for (int key = ui.readKey(); key != kit::key::Enter; key = ui.readKey()) {
    // Backspace stops at the starting column, so the closing text cannot be erased.
    if (key == kit::key::Backspace && col > start) {
      screen.put(--col, row, kFullBlock, Attr(ui, Role::Box));
    } else if (key >= 32 && key < 256 && col < kFieldBox.right) {
      // Characters are echoed but not kept, and none is put at or past the field's right edge.
      screen.put(col++, row, static_cast<std::uint8_t>(key), Attr(ui, Role::Closing));
    }
    screen.setCursor(col, row, kit::CursorShape::Underline);
  }
}

}  // namespace installer
