/*
 * Holds the table of commands and the two ways into it. AllCommands hands out the whole table in
 * its written order, and FindCommand searches it by the word typed. Each row joins a name, its
 * operands, summary, options and example to the function that runs it, so a new command needs only
 * a new row.
 */
#include "xfer/commands.h"

#include <array>

namespace xfer {

namespace {

// RunCommandLine adds a command's list to kCommonOptions before parsing, so backup's empty list
// leaves it just the common ones.
constexpr std::string_view kExportOptions[] = {"--output", "--json"};
constexpr std::string_view kSheetOptions[] = {"--output", "--print", "--pdf", "--child"};
constexpr std::string_view kCheckOptions[] = {"--output"};

constexpr std::array kCommands{
    Command{"export", "children|payments",
            "Writes every child (or every payment) as CSV, or as JSON with --json.", kExportOptions,
            "xfer4 export children -o children.csv", RunExport},
    Command{"statement", "YEAR",
            "The year-end statement of child-care payments of YEAR, for each child with a "
            "payment entered that year.",
            kSheetOptions, "xfer4 statement 1996 --child \"Amy Smith\" --pdf amy-1996.pdf",
            RunStatement},
    Command{"emergency", "",
            "The emergency and allergy sheet of every current child, for field trips.",
            kSheetOptions, "xfer4 emergency --print", RunEmergency},
    Command{"check", "",
            "Reads every data file and reports each problem; exit 0 clean, 1 problems, 2 "
            "usage or I/O error.",
            kCheckOptions, "xfer4 check -C ~/BRELO", RunCheck},
    Command{"backup",
            "DIR",
            "Copies every data file into a new folder of DIR named by date and time.",
            {},
            "xfer4 backup ~/brelo-backups",
            RunBackup},
};

}  // namespace

std::span<const Command> AllCommands() {
  return kCommands;
}

// The match is exact, case included. The pointer leads into the static table, so nobody frees it;
// nullptr means no such command.
const Command* FindCommand(std::string_view name) {
  for (const Command& command : kCommands) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

}  // namespace xfer
