/*
 * Gathers the problems of a data folder, and the column problems of a database source, into one
 * report that becomes both the printed text and the exit code.
 */
#include "xfer/access/data_folder.h"
#include "xfer/access/database_check.h"
#include "xfer/access/record_source.h"
#include "xfer/base/commands.h"
#include "xfer/base/output.h"
#include "xfer/base/usage.h"
#include "xfer/operations/check.h"

namespace xfer {

int RunCheck(const Invocation& run) {
  if (!run.options.operands.empty()) {
    throw UsageFailure(run, "check takes no words, only options");
  }
  CheckReport report = CheckDataFolder(run.source.read(run.console.folderSteps, true));
  if (const auto& database = run.source.database()) {
    // Joined to the report before the text is built, so they count in the total and the exit code.
    for (std::string& problem : ColumnProblems(*database, kExitUsage))
      report.problems.push_back(std::move(problem));
  }
  std::string text;
  for (const std::string& line : report.problems) text += line + "\n";
  // Warnings leave clean() true: two warnings and no problems still end in "No problems found."
  for (const std::string& line : report.warnings) text += "warning: " + line + "\n";
  text += "Read " + std::to_string(report.children) + " children and " +
          std::to_string(report.payments) + " payments.\n";
  text += report.clean() ? "No problems found.\n"
                         : std::to_string(report.problems.size()) + " problems found.\n";
  const int delivered = DeliverOutput(run, text);
  // Undelivered output outranks the verdict: even with problems found the result is kExitUsage,
  // not kExitFailure.
  if (delivered != kExitOk) return kExitUsage;
  return report.clean() ? kExitOk : kExitFailure;
}

}  // namespace xfer
