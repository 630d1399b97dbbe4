// Start-up: the time from starting brelo4 in a terminal (a pseudo-terminal of 80x25) to
// its first drawn menu, with 255, 10,000 and 100,000 children, beside the time a minimal
// ncurses program takes to its first frame. Each brelo4 start is paired with a start of
// the minimal program, so that the ratio (x_minimal) compares like with like on a busy
// machine. Goals: x_minimal at most 1.2 with 255 children, 1.5 at any size. And brelo4 on a
// database of a server of the benchmark's own holding 10,000 children, each start paired with one
// on the folder of the same children (x_folder); goal: x_folder at most 1.5. And brelo4's
// first list (Edit a child: the pick list of every child) from its start, on a database
// beside a folder of the same 10,000 and 100,000 children, with each run's peak memory;
// goals: x_folder at most 1.5, memory at most the folder's. Run on a release build.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench_roster.h"
#include "bench/private_pg_server.h"
#include "records/child_names.h"
#include "records/roster.h"
#include "store/pg_store.h"

namespace {

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

constexpr auto kFrameLimit = std::chrono::seconds(60);

// The text each program shows once its first frame is drawn: the menu's message for the
// first title, the minimal program's one line.
constexpr std::string_view kMenuDrawn = "The program, the screen and the printer";
constexpr std::string_view kMinimalDrawn = "first frame of the minimal program";

// A working folder with the distribution's menu and driver files.
class WorkingDirectory {
 public:
  // With a child file of `children` children.
  explicit WorkingDirectory(int children) : WorkingDirectory() {
    const std::vector<std::uint8_t> image = bench::RandomChildFileImage(children);
    std::ofstream file(path() / "BRELOINF.400", std::ios::binary);
    file.write(reinterpret_cast<const char*>(image.data()),
               static_cast<std::streamsize>(image.size()));
    if (!file.flush()) throw std::runtime_error("cannot write the child file");
  }
  // Whose Database.400 names the database `conninfo`, without data files.
  explicit WorkingDirectory(const std::string& conninfo) : WorkingDirectory() {
    std::ofstream file(path() / "Database.400");
    if (!(file << conninfo << '\n')) throw std::runtime_error("cannot write Database.400");
  }
  const fs::path& path() const { return dir_.path(); }

 private:
  WorkingDirectory() {
    for (const char* name : {"BRELOMNU.400", "CurrPrnt.400"})
      fs::copy_file(fs::path(BRELO_SOURCE_DIR) / "dist" / name, path() / name);
  }
  bench::TempFolder dir_{"brelo-startup-"};
};

// How far a start went: the seconds until the output held what was waited for, and the
// program's peak resident memory.
struct StartMeasured {
  double seconds = -1;
  double peakMiB = 0;
};

// Starts `program` in `dir` on a new 80x25 pseudo-terminal, types `keys` once its output
// holds `drawn` (when there are keys) and measures the time until the output holds
// `shown`; the program is then ended.
StartMeasured MeasureStart(const char* program, const fs::path& dir, std::string_view drawn,
                           std::string_view keys = {}, std::string_view shown = {}) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int terminal = -1;
  const auto start = SteadyClock::now();
  const pid_t pid = forkpty(&terminal, nullptr, nullptr, &size);
  if (pid < 0) throw std::runtime_error("cannot start a pseudo-terminal");
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) _exit(127);
    ::setenv("TERM", "xterm-256color", 1);
    ::execl(program, program, static_cast<char*>(nullptr));
    _exit(127);
  }
  std::string output;
  StartMeasured measured;
  std::string_view waitedFor = drawn;
  std::size_t from = 0;  // where the output after the keys begins
  while (SteadyClock::now() - start < kFrameLimit) {
    pollfd out{terminal, POLLIN, 0};
    if (::poll(&out, 1, 100) <= 0) continue;
    char buffer[4096];
    const ssize_t n = ::read(terminal, buffer, sizeof buffer);
    if (n <= 0) break;
    output.append(buffer, static_cast<std::size_t>(n));
    if (output.find(waitedFor, from) == std::string::npos) continue;
    if (waitedFor == drawn && !keys.empty()) {
      if (::write(terminal, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) break;
      waitedFor = shown;
      from = output.size();
      continue;
    }
    measured.seconds = std::chrono::duration<double>(SteadyClock::now() - start).count();
    break;
  }
  ::kill(pid, SIGTERM);
  // Drain what the program writes as it gives the terminal back, then wait for it.
  for (char buffer[4096]; ::read(terminal, buffer, sizeof buffer) > 0;) {
  }
  ::close(terminal);
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  measured.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
  if (measured.seconds < 0)
    throw std::runtime_error(std::string(program) + " did not show what was waited for");
  return measured;
}

double SecondsToFirstFrame(const char* program, const fs::path& dir, std::string_view drawn) {
  return MeasureStart(program, dir, drawn).seconds;
}

void MinimalNcursesFirstFrame(benchmark::State& state) {
  const WorkingDirectory dir(0);
  for (auto _ : state)
    state.SetIterationTime(SecondsToFirstFrame(MINIMAL_PROGRAM, dir.path(), kMinimalDrawn));
}

// A start to be measured.
struct Start {
  const char* program;
  fs::path dir;
  std::string_view drawn;
  double seconds() const { return SecondsToFirstFrame(program, dir, drawn); }
};

// Each run starts `anchor`, then `measured`, whose time is the run's. The anchor's mean
// time goes in the counter `anchorName`_ms and the ratio of the two in x_`anchorName`.
void PairedStarts(benchmark::State& state, const Start& anchor, const Start& measured,
                  const std::string& anchorName) {
  double anchorSeconds = 0;
  double measuredSeconds = 0;
  for (auto _ : state) {
    anchorSeconds += anchor.seconds();
    const double seconds = measured.seconds();
    measuredSeconds += seconds;
    state.SetIterationTime(seconds);
  }
  state.counters[anchorName + "_ms"] =
      1000 * anchorSeconds / static_cast<double>(state.iterations());
  state.counters["x_" + anchorName] = measuredSeconds / anchorSeconds;
}

void Brelo4FirstMenu(benchmark::State& state) {
  const WorkingDirectory dir(static_cast<int>(state.range(0)));
  const Start brelo4{BRELO4_PROGRAM, dir.path(), kMenuDrawn};
  brelo4.seconds();  // creates the other data files
  PairedStarts(state, {MINIMAL_PROGRAM, dir.path(), kMinimalDrawn}, brelo4, "minimal");
}

// brelo4 on a database of the same children as a folder beside it, each start on the
// database paired with one on the folder.
void Brelo4FirstMenuOnDatabase(benchmark::State& state, const bench::PrivatePgServer& server) {
  const int children = static_cast<int>(state.range(0));
  const std::string conninfo = server.makeDatabase("startup");
  {
    auto store = store::PgStore::Open(conninfo);
    if (!store) throw std::runtime_error(store.message());
    store::StoreContents contents;
    contents.children = bench::RandomChildren(children);
    if (auto filled = store->replaceContents(contents); !filled)
      throw std::runtime_error(filled.message());
  }
  const WorkingDirectory folder(children);
  const WorkingDirectory onDatabase(conninfo);
  const Start onFolder{BRELO4_PROGRAM, folder.path(), kMenuDrawn};
  onFolder.seconds();  // creates the other data files
  PairedStarts(state, onFolder, {BRELO4_PROGRAM, onDatabase.path(), kMenuDrawn}, "folder");
}

// The name the child picker shows first: the first of the children in name order.
std::string FirstListedName(const std::vector<records::ChildRecord>& children) {
  records::Roster roster;
  for (const records::ChildRecord& child : children) roster.addRecord(child);
  roster.sort(records::Roster::kNameKey, true);
  std::string name = roster.at(1).get(records::child::childName);
  name.erase(name.find_last_not_of(' ') + 1);
  return name;
}

// From brelo4's start to its first list of children (Edit, Edit a child, typed as the
// menu's letters once the menu is drawn), on a database and on a folder of the same
// children; each run on the database paired with one on the folder.
void Brelo4FirstListOnDatabase(benchmark::State& state, const bench::PrivatePgServer& server) {
  const int count = static_cast<int>(state.range(0));
  const std::vector<records::ChildRecord> children = bench::RandomChildren(count);
  const std::string conninfo = server.makeDatabase("firstlist" + std::to_string(count));
  {
    auto store = store::PgStore::Open(conninfo);
    if (!store) throw std::runtime_error(store.message());
    store::StoreContents contents;
    contents.children = children;
    if (auto filled = store->replaceContents(contents); !filled)
      throw std::runtime_error(filled.message());
  }
  const std::string first = FirstListedName(children);
  const WorkingDirectory folder(count);
  const WorkingDirectory onDatabase(conninfo);
  (void)MeasureStart(BRELO4_PROGRAM, folder.path(), kMenuDrawn);  // creates the other files
  double folderSeconds = 0, databaseSeconds = 0, folderPeak = 0, databasePeak = 0;
  for (auto _ : state) {
    const StartMeasured onFolder =
        MeasureStart(BRELO4_PROGRAM, folder.path(), kMenuDrawn, "ee", first);
    const StartMeasured onDb =
        MeasureStart(BRELO4_PROGRAM, onDatabase.path(), kMenuDrawn, "ee", first);
    folderSeconds += onFolder.seconds;
    databaseSeconds += onDb.seconds;
    folderPeak = std::max(folderPeak, onFolder.peakMiB);
    databasePeak = std::max(databasePeak, onDb.peakMiB);
    state.SetIterationTime(onDb.seconds);
  }
  state.counters["folder_ms"] = 1000 * folderSeconds / static_cast<double>(state.iterations());
  state.counters["x_folder"] = databaseSeconds / folderSeconds;
  state.counters["peak_MiB"] = databasePeak;
  state.counters["folder_peak_MiB"] = folderPeak;
  state.counters["x_folder_peak"] = databasePeak / folderPeak;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RegisterBenchmark("MinimalNcursesFirstFrame", MinimalNcursesFirstFrame)
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime();
  benchmark::RegisterBenchmark("Brelo4FirstMenu", Brelo4FirstMenu)
      ->Arg(255)
      ->Arg(10000)
      ->Arg(100000)
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime();
  std::optional<bench::PrivatePgServer> server;  // started when its benchmark first runs
  benchmark::RegisterBenchmark("Brelo4FirstMenuOnDatabase",
                               [&server](benchmark::State& state) {
                                 if (!server) server.emplace();
                                 Brelo4FirstMenuOnDatabase(state, *server);
                               })
      ->Arg(10000)
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime();
  benchmark::RegisterBenchmark("Brelo4FirstListOnDatabase",
                               [&server](benchmark::State& state) {
                                 if (!server) server.emplace();
                                 Brelo4FirstListOnDatabase(state, *server);
                               })
      ->Arg(10000)
      ->Arg(100000)
      ->Iterations(3)
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
