/*
 * Decides whether a wrapped system call fails under the armed fault: Strike filters by kind,
 * counts what remains, then passes the call, fails it or ends the process.
 */
#include "platform/system_calls.h"

namespace platform::sys {

namespace detail {

// The one fault armed, if any: set only by a test's SystemFault.
std::atomic<Fault*> armed{nullptr};

bool Strike(Call call) {
  Fault& fault = *armed.load(std::memory_order_relaxed);
  if (fault.only && *fault.only != call) return false;
  if (fault.changesOnly && !ChangesFiles(call)) return false;
  ++fault.calls;
  // With at = 3, calls 1 and 2 pass, the third fails, and the fourth passes unless onward is set.
  if (fault.at == 0 || fault.calls < fault.at || (fault.calls > fault.at && !fault.onward))
    return false;
  if (fault.endProcess) ::_exit(kEndedByFault);
  if (!fault.failed) fault.failed = call;
  errno = fault.error;
  return true;
}

}  // namespace detail

bool ChangesFiles(Call call) {
  switch (call) {
    // Counted even for a read-only open, as the flags are not seen here.
    case Call::Open:
    case Call::Write:
    case Call::Rename:
    case Call::Unlink:
    case Call::Truncate:
    case Call::Mkdir:
    case Call::Chmod:
      return true;
    default:
      return false;
  }
}

const char* CallName(Call call) {
  // In the order of Call.
  constexpr const char* kNames[] = {"open",   "read",      "write", "fsync",  "rename",
                                    "unlink", "ftruncate", "stat",  "access", "mkdir",
                                    "fchmod", "flock",     "close"};
  // A Call added without its name would index past the array.
  return kNames[static_cast<std::size_t>(call)];
}

}  // namespace platform::sys
