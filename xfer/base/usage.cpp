/*
 * Joins the rows of the command and option tables into help text, so a new row appears here with
 * no change to this code. A command lists its options by name only; FindOption turns each name
 * into the row that supplies its short form, value name and help. UsageLine makes the one-line
 * form that both a command's help and its usage errors contain.
 */
#include "xfer/base/usage.h"

namespace xfer {

namespace {

std::string OptionLine(const OptionRow& option, std::span<const OptionHelp> ownHelp = {}) {
  std::string_view help = option.help;
  // The command's own wording replaces the general help; were a name listed twice, the last would
  // win.
  for (const OptionHelp& own : ownHelp)
    if (own.option == option.name) help = own.help;
  std::string words = "  ";
  if (!option.shortName.empty()) words += std::string(option.shortName) + ", ";
  words += option.name;
  if (!option.valueName.empty()) words += " " + std::string(option.valueName);
  // Longer words are never cut: their help just starts further right, after one space.
  if (words.size() < 24) words.resize(24, ' ');
  return words + " " + std::string(help) + "\n";
}

std::string OptionLines(std::span<const std::string_view> names,
                        std::span<const OptionHelp> ownHelp = {}) {
  std::string text;
  for (std::string_view name : names) {
    // A name without a row in the option table is left out silently.
    if (const OptionRow* option = FindOption(name)) text += OptionLine(*option, ownHelp);
  }
  return text;
}

}  // namespace

std::string ProgramUsage(std::span<const Command> commands) {
  std::string text =
      "Usage: xfer4 [-C DIR] COMMAND [OPTIONS]\n"
      "Reads the BRELO data files of the working directory (or of DIR) without changing "
      "them.\n\nCommands:\n";
  for (const Command& command : commands) {
    std::string words = "  " + std::string(command.name);
    if (!command.operands.empty()) words += " " + std::string(command.operands);
    // "  accounts start MM/DD/YYYY" is 27 characters, so it gets one space here and one more
    // before the summary.
    if (words.size() < 28) words.resize(28, ' ');
    text += words + " " + std::string(command.summary) + "\n";
  }
  text += "\nOptions:\n" + OptionLines(kCommonOptions);
  text += "\n\"xfer4 COMMAND --help\" describes a command.\n";
  return text;
}

std::string UsageLine(const Command& command) {
  std::string line = "xfer4 " + std::string(command.name);
  if (!command.operands.empty()) line += " " + std::string(command.operands);
  for (const std::string_view name : command.options) {
    const OptionRow* option = FindOption(name);
    // An option spelled out in the operands is not repeated in brackets: "delete" has "--child
    // NAME" there. The test is a plain substring search, so a longer option in the operands also
    // hides one whose name it contains.
    if (option == nullptr || command.operands.find(option->name) != std::string_view::npos)
      continue;
    const bool shortForm = !option->valueName.empty() && !option->shortName.empty();
    line += " [" + std::string(shortForm ? option->shortName : option->name);
    if (!option->valueName.empty()) line += " " + std::string(option->valueName);
    line += "]";
  }
  return line;
}

Failure UsageFailure(const Invocation& run, std::string_view problem) {
  return Failure::Told(std::string(problem) + "\nUsage: " + UsageLine(run.command), kExitUsage);
}

std::string CommandUsage(const Command& command) {
  std::string text = "Usage: " + UsageLine(command) + "\n";
  text += std::string(command.summary) + "\n\nOptions:\n";
  // A command's own help reaches only its own options; the common ones keep their general wording.
  text += OptionLines(command.options, command.ownHelp) + OptionLines(kCommonOptions);
  text += "\nExample:\n  " + std::string(command.example) + "\n";
  return text;
}

}  // namespace xfer
