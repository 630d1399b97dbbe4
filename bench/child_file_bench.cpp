// Loading and saving the child file, each beside one plain read, or one plain write and
// flush, of the same bytes in the same directory (a temporary one on the disk).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "records/child_file.h"

namespace {

class ChildFileBench {
 public:
  explicit ChildFileBench(int children) {
    std::string pattern = (std::filesystem::temp_directory_path() / "brelo-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary directory");
    dir_ = pattern;
    std::mt19937 random(static_cast<unsigned>(children));
    for (int i = 0; i < children; ++i) {
      records::ChildRecord r = records::ChildRecord::NewChild();
      std::string name;
      for (int k = 0; k < 12; ++k) name += static_cast<char>((k ? 'a' : 'A') + random() % 26);
      r.setPadded(records::child::childName, name);
      image_.insert(image_.end(), r.bytes().begin(), r.bytes().end());
    }
    writeImage(path());
  }
  ~ChildFileBench() { std::filesystem::remove_all(dir_); }

  const std::filesystem::path& dir() const { return dir_; }
  std::filesystem::path path() const { return dir_ / "BRELOINF.400"; }
  std::filesystem::path rawPath() const { return dir_ / "RAW.400"; }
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
  std::filesystem::path dir_;
  std::vector<std::uint8_t> image_;
};

void LoadRosterAndSort(benchmark::State& state) {
  ChildFileBench bench(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    platform::PendingError errors;
    records::ChildFile file(bench.dir(), errors);
    records::Roster roster;
    records::ChildRecord current;
    std::int16_t lastStatus = 999;
    file.openChecked();
    file.loadRoster(roster, current, lastStatus);
    if (errors.pending() || roster.count() != state.range(0)) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(roster);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bench.image().size()));
}

void RawRead(benchmark::State& state) {
  ChildFileBench bench(static_cast<int>(state.range(0)));
  std::vector<std::uint8_t> buffer(bench.image().size());
  for (auto _ : state) {
    const int fd = ::open(bench.path().c_str(), O_RDONLY);
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    ::close(fd);
    if (n != static_cast<ssize_t>(buffer.size())) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bench.image().size()));
}

// The same read into memory not touched before, as the roster's copies are.
void RawReadIntoNewMemory(benchmark::State& state) {
  ChildFileBench bench(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const std::size_t size = bench.image().size();
    std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[size]);
    const int fd = ::open(bench.path().c_str(), O_RDONLY);
    const ssize_t n = ::read(fd, buffer.get(), size);
    ::close(fd);
    if (n != static_cast<ssize_t>(size)) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(buffer.get());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bench.image().size()));
}

void SaveRoster(benchmark::State& state) {
  ChildFileBench bench(static_cast<int>(state.range(0)));
  platform::PendingError errors;
  records::ChildFile file(bench.dir(), errors);
  records::Roster roster;
  records::ChildRecord current;
  std::int16_t lastStatus = 999;
  file.openChecked();
  file.loadRoster(roster, current, lastStatus);
  roster.goTo(roster.count() / 2);
  for (auto _ : state) {
    if (file.saveRoster(roster, current)) state.SkipWithError("save failed");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bench.image().size()));
}

void RawWriteAndFlush(benchmark::State& state) {
  ChildFileBench bench(static_cast<int>(state.range(0)));
  for (auto _ : state) bench.writeImage(bench.rawPath());
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bench.image().size()));
}

BENCHMARK(LoadRosterAndSort)->Arg(255)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(RawRead)->Arg(255)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(RawReadIntoNewMemory)->Arg(255)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveRoster)->Arg(255)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RawWriteAndFlush)->Arg(255)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
