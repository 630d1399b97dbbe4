/*
 * Looks up numbered messages in one table and shows alert boxes, either from it or from text that
 * callers supply. MessageText copies a message's lines out, so ShowMessage can add to its copy
 * without altering the table. Both box functions sound the bell first. BoxLines turns running text
 * into the line layout the boxes take.
 */
#include <array>
#include <string_view>

#include "kit/message_box.h"
#include "kit/word_wrap.h"
#include "services/services.h"

namespace services {

namespace {

struct NumberedMessage {
  std::uint8_t number;
  std::string_view title;
  std::vector<std::string> lines;
};

const std::array<NumberedMessage, 2>& Messages() {
  static const std::array<NumberedMessage, 2> messages{{
      {1,
       "ERROR-ERROR-ERROR-ERROR",
       {" ", " You must first Add a childs record from the Add Option        ",
        " From the Edit Menu before choosing this option                ", " "}},
      {5,
       " ERROR,ERROR,ERROR,ERROR,ERROR ",
       {" ", " The program has detected that your printer is not ready ",
        "  Please check to make sure that your printer is on-line ",
        " and is connect to LPT1, and has paper in it. Or press The",
        "               ESC key to abort the Print ", " "}},
  }};
  return messages;
}

}  // namespace

std::vector<std::string> BoxLines(const std::string& text) {
  constexpr std::size_t kLineWidth = 60;
  std::vector<std::string> lines{" "};
  for (const std::string& line : kit::BoxTextLines(text, kLineWidth)) lines.push_back(line + " ");
  lines.push_back(" ");
  return lines;
}

NumberedMessageText MessageText(std::uint8_t number) {
  for (const NumberedMessage& m : Messages())
    if (m.number == number) return {m.title, m.lines};
  return {};
}

void ShowMessage(kit::Ui& ui, std::uint8_t number, std::string_view addedLine) {
  NumberedMessageText m = MessageText(number);
  // Empty lines stand for an unknown number, which is tested before the beep so that nothing
  // sounds without a box.
  if (m.lines.empty()) return;
  AlertBeep(ui);
  // The insert goes before the last line: message 1 has four lines, so the added text becomes the
  // fourth and the closing blank the fifth.
  if (!addedLine.empty()) m.lines.insert(m.lines.end() - 1, std::string(addedLine));
  kit::ShowMessageBox(ui, m.title, m.lines);
}

void AlertBeep(kit::Ui& ui) {
  ui.bell();
}

void ShowProblem(kit::Ui& ui, const std::vector<std::string>& lines) {
  AlertBeep(ui);
  kit::ShowMessageBox(ui, " ERROR ", lines);
}

}  // namespace services
