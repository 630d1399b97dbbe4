// xfer4, the data program: exports, statements, emergency sheets, checks and backups over
// the data files of one folder, run from a shell. This is its whole public face.
#pragma once

#include <filesystem>
#include <istream>
#include <ostream>
#include <span>
#include <string_view>

#include "platform/clock.h"
#include "platform/folder_snapshot.h"

namespace xfer {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure =
    1;                                // the command could not do its work, or check found problems
inline constexpr int kExitUsage = 2;  // a usage error (and, for check, an I/O error)

// Where a run reads its arguments' folder from and writes its output and messages to.
struct Console {
  std::ostream& out;
  std::ostream& err;
  const platform::Clock& clock;
  std::filesystem::path workingDir;       // the data folder unless -C names another
  std::istream* in = nullptr;             // answers to questions; none: every question is "no"
  platform::SnapshotSteps folderSteps{};  // how data folders are listed; a test makes it fail
  bool outIsTerminal = false;             // `out` is a terminal: no raw control byte reaches it
};

// Runs one command line (the words after the program name); returns the exit code.
int RunXfer(std::span<const std::string_view> args, const Console& console);

}  // namespace xfer
