// A FIFO that no program writes to, and a watchdog over it: a command that blocks opening
// it would hang the suite, so once the watchdog's time is up it opens the FIFO itself,
// which lets that command go on, and the test sees that it had to.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

namespace testing_support {

inline void MakeFifo(const std::filesystem::path& path) {
  std::filesystem::remove(path);
  if (::mkfifo(path.c_str(), 0600) != 0)
    throw std::filesystem::filesystem_error("mkfifo", path, {});
}

class FifoWatchdog {
 public:
  explicit FifoWatchdog(std::filesystem::path fifo)
      : fifo_(std::move(fifo)), thread_([this] { watch(); }) {}
  ~FifoWatchdog() { stop(); }
  FifoWatchdog(const FifoWatchdog&) = delete;
  FifoWatchdog& operator=(const FifoWatchdog&) = delete;

  // Ends the watch; true when a command was blocked on the FIFO and had to be let go.
  bool stop() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    return released_;
  }

 private:
  void watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (wake_.wait_for(lock, std::chrono::seconds(10), [this] { return done_; })) return;
    // Both ends at once never blocks; a reader or writer waiting on the other end goes on,
    // and what fits of the bytes written lets a reader already waiting in a read go on too.
    const int fd = ::open(fifo_.c_str(), O_RDWR | O_NONBLOCK);
    if (fd >= 0) {
      const std::vector<char> bytes(kReleaseBytes, '\0');
      [[maybe_unused]] const ssize_t written = ::write(fd, bytes.data(), bytes.size());
      ::close(fd);
    }
    released_ = true;
  }

  static constexpr std::size_t kReleaseBytes = 1 << 16;

  std::filesystem::path fifo_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  bool released_ = false;
  std::thread thread_;
};

}  // namespace testing_support
