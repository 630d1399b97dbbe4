// What an empty answer from the terminal's key read means. The terminal library answers a
// wait that ran out and a read that failed alike; the time it took and the error tell them
// apart, so that a keyboard that can no longer be read ends the program instead of being
// waited on for ever.
#pragma once

#include <chrono>
#include <string>

namespace kit {

enum class EmptyRead {
  TimedOut,  // the wait ran out: no key
  Retry,     // a signal broke the read off, or it would have blocked: read again
  Failed,    // the keyboard cannot be read
};

// `error` is errno after the read (0 when it set none); `left` is how much of the wait was
// still to come when it answered. An answer before the wait was over with no error is the
// end of the input (the terminal went away).
EmptyRead ClassifyEmptyRead(int error, std::chrono::milliseconds left);

// The message of a failed read with `error`.
std::string KeyboardFailureText(int error);

}  // namespace kit
