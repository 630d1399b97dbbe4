// Loading and saving the child file, each beside plain reads, or plain writes and flushes,
// of the same bytes in the same directory (a temporary one on the disk). Each case says what
// it measures; the goal compares LoadRosterAndSort with RawReadIntoNewMemory and SaveRoster
// with RawWriteAndFlush.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_roster.h"
#include "records/child_file.h"

namespace {

class ChildFileBench {
 public:
  explicit ChildFileBench(int children) : image_(bench::RandomChildFileImage(children)) {
    writeImage(path());
  }

  const std::filesystem::path& dir() const { return dir_.path(); }
  std::filesystem::path path() const { return dir() / "BRELOINF.400"; }
  std::filesystem::path rawPath() const { return dir() / "RAW.400"; }
  const std::vector<std::uint8_t>& image() const { return image_; }

  void writeImage(const std::filesystem::path& p) const {
    const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0 ||
        ::write(fd, image_.data(), image_.size()) != static_cast<ssize_t>(image_.size()) ||
        ::fsync(fd) != 0 || ::close(fd) != 0) {
      throw std::runtime_error("cannot write " + p.string());
    }
  }

 private:
  bench::TempFolder dir_{"brelo-bench-"};
  std::vector<std::uint8_t> image_;
};

// LoadRoster with its sort, on a file opened once beforehand (finding and opening the file
// is a step of its own): each run reads every record into a new roster, which is then freed.
void LoadRosterAndSort(benchmark::State& state) {
  ChildFileBench bench(static_cast<int>(state.range(0)));
  platform::PendingError errors;
  records::ChildFile file(bench.dir(), errors);
  file.openChecked();
  for (auto _ : state) {
    records::Roster roster;
    records::ChildRecord current;
    file.loadRoster(roster, current);
    if (errors.pending() || roster.count() != state.range(0)) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(roster);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bench.image().size()));
}

// One read of the whole file, opened once beforehand, from its start into `buffer`.
void ReadWholeFile(benchmark::State& state, int fd, std::uint8_t* buffer, std::size_t size) {
  if (::pread(fd, buffer, size, 0) != static_cast<ssize_t>(size))
    state.SkipWithError("read failed");
  benchmark::DoNotOptimize(buffer);
}

// The whole file read again and again into one buffer kept from run to run, so its pages
// are in memory already: the bytes alone, less than any loader that keeps them can reach.
void RawRead(benchmark::State& state) {
  ChildFileBench bench(static_cast<int>(state.range(0)));
  const int fd = ::open(bench.path().c_str(), O_RDONLY);
  std::vector<std::uint8_t> buffer(bench.image().size());
  for (auto _ : state) ReadWholeFile(state, fd, buffer.data(), buffer.size());
  ::close(fd);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bench.image().size()));
}

// The whole file read into a buffer of its size allocated for that read and freed after it,
// as a loader must hold what it loads: the baseline of the loading goal.
void RawReadIntoNewMemory(benchmark::State& state) {
  ChildFileBench bench(static_cast<int>(state.range(0)));
  const int fd = ::open(bench.path().c_str(), O_RDONLY);
  const std::size_t size = bench.image().size();
  for (auto _ : state) {
    std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[size]);
    ReadWholeFile(state, fd, buffer.get(), size);
  }
  ::close(fd);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bench.image().size()));
}

// SaveRoster of a loaded roster, each run replacing the file the safe way.
void SaveRoster(benchmark::State& state) {
  ChildFileBench bench(static_cast<int>(state.range(0)));
  platform::PendingError errors;
  records::ChildFile file(bench.dir(), errors);
  records::Roster roster;
  records::ChildRecord current;
  file.openChecked();
  file.loadRoster(roster, current);
  roster.goTo(roster.count() / 2);
  for (auto _ : state) {
    if (!file.saveRoster(roster, current)) state.SkipWithError("save failed");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bench.image().size()));
}

// One write of the whole image into one file, emptied first, then its flush to the disk: the
// baseline of the saving goal.
void RawWriteAndFlush(benchmark::State& state) {
  ChildFileBench bench(static_cast<int>(state.range(0)));
  for (auto _ : state) bench.writeImage(bench.rawPath());
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bench.image().size()));
}

// The steps a save cannot do without, each done once and directly: one write of the whole
// image to a new file beside the old, its flush, the rename over the old, the directory's
// flush. The second flush is what the safe replacement costs beyond RawWriteAndFlush.
void RawSafeReplace(benchmark::State& state) {
  ChildFileBench bench(static_cast<int>(state.range(0)));
  const std::filesystem::path temp = bench.dir() / "RAW.NEW";
  for (auto _ : state) {
    bench.writeImage(temp);
    const int dir = ::open(bench.dir().c_str(), O_RDONLY | O_DIRECTORY);
    if (::rename(temp.c_str(), bench.rawPath().c_str()) != 0 || dir < 0 || ::fsync(dir) != 0) {
      state.SkipWithError("replace failed");
    }
    ::close(dir);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bench.image().size()));
}

BENCHMARK(LoadRosterAndSort)->Arg(255)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(RawRead)->Arg(255)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(RawReadIntoNewMemory)->Arg(255)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveRoster)->Arg(255)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RawWriteAndFlush)->Arg(255)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RawSafeReplace)->Arg(255)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
