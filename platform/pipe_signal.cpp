#include "platform/pipe_signal.h"

#include <pthread.h>
#include <time.h>

namespace platform {

PipeSignalHeld::PipeSignalHeld() {
  sigemptyset(&pipe_);
  sigaddset(&pipe_, SIGPIPE);
  sigset_t pending;
  sigpending(&pending);
  wasPending_ = sigismember(&pending, SIGPIPE) == 1;
  pthread_sigmask(SIG_BLOCK, &pipe_, &saved_);
}

PipeSignalHeld::~PipeSignalHeld() {
  // Only the signals raised while held are taken; one pending before stays for the program.
  const timespec noWait{};
  if (!wasPending_) {
    while (sigtimedwait(&pipe_, nullptr, &noWait) > 0) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
}

}  // namespace platform
