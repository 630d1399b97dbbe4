// Writing to a pipe whose reader went away raises SIGPIPE, which by default ends the
// program. While a PipeSignalHeld lives the signal is held back in the writing thread and
// one that a write raised is taken, so the write only fails with EPIPE, whatever the program
// does with SIGPIPE otherwise.
#pragma once

#include <signal.h>

namespace platform {

class PipeSignalHeld {
 public:
  PipeSignalHeld();
  ~PipeSignalHeld();
  PipeSignalHeld(const PipeSignalHeld&) = delete;
  PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;

 private:
  sigset_t pipe_{};
  sigset_t saved_{};
  bool wasPending_ = false;
};

}  // namespace platform
