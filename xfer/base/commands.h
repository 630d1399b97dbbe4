// The commands of xfer4: one table, one row per command. A row names the command, the
// words it takes, the options it accepts beyond the common ones, and the function that
// runs it on the parsed options.
#pragma once

#include <filesystem>
#include <span>
#include <string_view>

#include "xfer/base/options.h"
#include "xfer/base/xfer.h"

namespace xfer {

class RecordSource;  // xfer/access/record_source.h

// One run of a command: its parsed options, the data folder, where the records are and where
// output goes.
struct Command;
struct Invocation {
  const Command& command;
  const Options& options;
  const Console& console;
  std::filesystem::path dataDir;
  const RecordSource& source;
};

// The words a command's failures are told in (run.cpp tells them, xfer/base/failure.h).
enum class Framing {
  Reading,    // the failure's text as it is
  Checking,   // likewise, a data file that cannot be read ending with the exit code of an I/O error
  BackingUp,  // "backup failed: ..."
  Changing,   // refusals name the command; each ends with "Nothing was changed."
  Database,   // "db ACTION: ..."
};

// A command's own words for an option whose common help would mislead there.
struct OptionHelp {
  std::string_view option;
  std::string_view help;
};

struct Command {
  std::string_view name;
  // The words it takes and the options it requires, as the usage line shows them.
  std::string_view operands;
  std::string_view summary;
  std::span<const std::string_view> options;  // accepted beyond kCommonOptions
  std::string_view example;
  int (*run)(const Invocation&);
  Framing framing = Framing::Reading;
  std::span<const OptionHelp> ownHelp = {};
};

// Accepted by the program and by every command.
inline constexpr std::string_view kCommonOptions[] = {"--directory", "--database", "--help",
                                                      "--version"};

std::span<const Command> AllCommands();
const Command* FindCommand(std::string_view name);

int RunExport(const Invocation& run);
int RunStatement(const Invocation& run);
int RunEmergency(const Invocation& run);
int RunReport(const Invocation& run);
int RunAttendanceSheet(const Invocation& run);
int RunAttendanceChange(const Invocation& run);
int RunCheck(const Invocation& run);
int RunBackup(const Invocation& run);
int RunCloseYear(const Invocation& run);
int RunImport(const Invocation& run);
int RunArchive(const Invocation& run);
int RunUnarchive(const Invocation& run);
int RunDelete(const Invocation& run);
int RunRestore(const Invocation& run);
int RunDatabase(const Invocation& run);
int RunAccounts(const Invocation& run);
int RunFamily(const Invocation& run);
int RunPay(const Invocation& run);
int RunCharge(const Invocation& run);
int RunReverse(const Invocation& run);
int RunLedger(const Invocation& run);
int RunBalances(const Invocation& run);
int RunAgeing(const Invocation& run);
int RunBillRun(const Invocation& run);
int RunPayer(const Invocation& run);
int RunSubsidy(const Invocation& run);
int RunSettings(const Invocation& run);
int RunApplyDeposit(const Invocation& run);
int RunRefundDeposit(const Invocation& run);

}  // namespace xfer
