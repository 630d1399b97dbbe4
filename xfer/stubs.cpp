/*
 * Each command here does no work: it writes one line to the error stream and returns the failure
 * exit code.
 */
#include "xfer/commands.h"
namespace xfer {
int RunStatement(const Invocation& run) {
  run.console.err << "xfer4: statement is not built yet\n";
  return kExitFailure;
}
int RunEmergency(const Invocation& run) {
  run.console.err << "xfer4: emergency is not built yet\n";
  return kExitFailure;
}
int RunCheck(const Invocation& run) {
  run.console.err << "xfer4: check is not built yet\n";
  return kExitFailure;
}
}  // namespace xfer
