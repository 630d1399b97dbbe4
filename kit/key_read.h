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

// How many early empty answers without an error in a row are read again before the input
// counts as closed: the terminal library clears errno after a read that a signal broke off,
// so one such answer is no proof, while a closed input answers empty every time.
inline constexpr int kEarlyEmptyRetries = 3;

// `error` is errno after the read (0 when it set none); `left` is how much of the wait was
// still to come when it answered; `earlierEarly` how many early empty answers without an error
// came just before it, in a row. An answer before the wait was over with no error is read
// again, and once it has come kEarlyEmptyRetries times more it is the end of the input (the
// terminal went away).
EmptyRead ClassifyEmptyRead(int error, std::chrono::milliseconds left, int earlierEarly);

// The message of a failed read with `error`.
std::string KeyboardFailureText(int error);

}  // namespace kit
