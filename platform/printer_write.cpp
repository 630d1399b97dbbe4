#include "platform/printer_write.h"

#include <fcntl.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/pipe_signal.h"

namespace platform {

namespace {

using SteadyClock = std::chrono::steady_clock;

// Devices without a poll of their own (a parallel port) always read as writable; a short
// pause between their retries keeps the wait from spinning.
constexpr int kRetryPauseMs = 10;

int MillisecondsUntil(SteadyClock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

// Waits until `fd` may take data again or the deadline passes. True: try the write again
// (it then reports any error the target has).
bool WaitWritable(int fd, SteadyClock::time_point deadline) {
  pollfd target{fd, POLLOUT, 0};
  const int waited = ::poll(&target, 1, MillisecondsUntil(deadline));
  if (waited < 0) return errno == EINTR;
  if (waited == 0) return false;
  ::poll(nullptr, 0, kRetryPauseMs);
  return true;
}

// Writes every byte, waiting while the target is full; returns 0 or errno, ETIMEDOUT when
// the target took nothing for `stallLimit`.
int WriteWithin(int fd, std::string_view bytes, std::chrono::milliseconds stallLimit) {
  const PipeSignalHeld pipeSignal;
  auto deadline = SteadyClock::now() + stallLimit;
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      deadline = SteadyClock::now() + stallLimit;
      continue;
    }
    if (n == 0) return EIO;
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return errno;
    if (SteadyClock::now() >= deadline || !WaitWritable(fd, deadline)) return ETIMEDOUT;
  }
  return 0;
}

}  // namespace

Outcome<UniqueFd> OpenPrinterTarget(const std::filesystem::path& path, int flags) {
  UniqueFd fd(::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | flags, 0600));
  if (!fd.ok()) return Failure{ErrorText(errno)};
  return fd;
}

Outcome<> WriteAllBytes(int fd, std::string_view bytes, std::chrono::milliseconds stallLimit) {
  if (const int error = WriteWithin(fd, bytes, stallLimit)) return Failure{ErrorText(error)};
  return {};
}

Outcome<> TakesData(UniqueFd& fd, std::chrono::milliseconds limit) {
  pollfd target{fd.get(), POLLOUT, 0};
  int waited;
  do {
    waited = ::poll(&target, 1, static_cast<int>(limit.count()));
  } while (waited < 0 && errno == EINTR);
  if (waited < 0 || (target.revents & (POLLERR | POLLHUP | POLLNVAL))) {
    fd.reset();
    return Failure{ErrorText(EPIPE)};
  }
  if (waited == 0) return Failure{"it takes no data"};
  return {};
}

std::string ErrorText(int error) {
  switch (error) {
    case ETIMEDOUT:
      return "it took no data for " +
             std::to_string(
                 std::chrono::duration_cast<std::chrono::seconds>(kPrinterStallLimit).count()) +
             " seconds";
    case ENXIO:
      return "no such device, or nothing reads from it";
    case EPIPE:
      return "nothing reads from it any more";
    case ENOENT:
      return "no such device or file";
    default:
      return std::strerror(error);
  }
}

}  // namespace platform
