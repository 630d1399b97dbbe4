#include "kit/key_read.h"

#include <cerrno>
#include <cstring>

namespace kit {
namespace {

// A wait that ends this close to its deadline has run out: timers are not finer than this.
constexpr std::chrono::milliseconds kTimerSlack{5};

}  // namespace

EmptyRead ClassifyEmptyRead(int error, std::chrono::milliseconds left, int earlierEarly) {
  if (error == EINTR || error == EAGAIN || error == EWOULDBLOCK) return EmptyRead::Retry;
  if (left <= kTimerSlack) return EmptyRead::TimedOut;
  if (error == 0 && earlierEarly < kEarlyEmptyRetries) return EmptyRead::Retry;
  return EmptyRead::Failed;
}

std::string KeyboardFailureText(int error) {
  return "the keyboard cannot be read: " +
         std::string(error == 0 ? "the terminal closed its input" : std::strerror(error));
}

}  // namespace kit
