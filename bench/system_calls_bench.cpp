// The system-call seam while no fault is armed, beside the same calls made directly: a
// cheap call (fstat of an open file) and a write of one attendance record's size.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/system_calls.h"

namespace {

// An open scratch file, removed at once; closed at the end.
class Scratch {
 public:
  Scratch() {
    char name[] = "/tmp/brelo-seam-XXXXXX";
    fd_ = ::mkstemp(name);
    ::unlink(name);
  }
  ~Scratch() { ::close(fd_); }
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
};

void BM_FstatDirect(benchmark::State& state) {
  const Scratch file;
  struct stat info {};
  for (auto _ : state) benchmark::DoNotOptimize(::fstat(file.fd(), &info));
}
BENCHMARK(BM_FstatDirect);

void BM_FstatThroughTheSeam(benchmark::State& state) {
  const Scratch file;
  struct stat info {};
  for (auto _ : state) benchmark::DoNotOptimize(platform::sys::Fstat(file.fd(), &info));
}
BENCHMARK(BM_FstatThroughTheSeam);

void BM_PwriteDirect(benchmark::State& state) {
  const Scratch file;
  const std::string record(114, 'r');
  for (auto _ : state)
    benchmark::DoNotOptimize(::pwrite(file.fd(), record.data(), record.size(), 0));
}
BENCHMARK(BM_PwriteDirect);

void BM_PwriteThroughTheSeam(benchmark::State& state) {
  const Scratch file;
  const std::string record(114, 'r');
  for (auto _ : state)
    benchmark::DoNotOptimize(platform::sys::Pwrite(file.fd(), record.data(), record.size(), 0));
}
BENCHMARK(BM_PwriteThroughTheSeam);

}  // namespace
