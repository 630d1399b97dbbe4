// xfer4's reading commands on a database beside the same command on a folder of the same
// records, each a whole process: the folder of xfer_folder.h (255 or 10,000 children, 30
// payments each, closed for 1996 so that 20 of them are in the payment history, and a year of
// attendance), copied into a database of the benchmark's own server (commits flushed to the
// disk) with `db copy-in`, and a second folder that holds only the menu, the printer driver
// and a Database.400 naming that database. Each command runs with TMPDIR pointed at an empty
// folder of its own. Counters: folder_ms, database_ms, x_folder (the database's time over the
// folder's; goal at most 1.5), peak_x (the database run's peak resident memory over the
// folder run's; goal at most 1.5) and temp_files (what the database run left or wrote in
// TMPDIR and in the folder; goal 0). Run on a release build, by bench/run_xfer_bench.sh.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_roster.h"
#include "bench/private_pg_server.h"
#include "bench/xfer_folder.h"

namespace {

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

struct Finished {
  double seconds = 0;
  double peakMiB = 0;
};

// Runs xfer4 with these words in `dir`, TMPDIR set to `temp`, its output thrown away; started
// by fork and exec, so that its peak memory is its own.
Finished RunXfer(const std::vector<std::string>& words, const fs::path& dir, const fs::path& temp) {
  std::vector<std::string> all{XFER4_PROGRAM, "-C", dir.string()};
  all.insert(all.end(), words.begin(), words.end());
  std::vector<char*> argv;
  for (const std::string& w : all) argv.push_back(const_cast<char*>(w.c_str()));
  argv.push_back(nullptr);
  const std::string tmpdir = "TMPDIR=" + temp.string();
  const auto start = SteadyClock::now();
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("cannot start xfer4");
  if (pid == 0) {
    const int null = ::open("/dev/null", O_RDWR);
    if (null < 0 || ::dup2(null, 0) < 0 || ::dup2(null, 1) < 0) _exit(127);
    ::putenv(const_cast<char*>(tmpdir.c_str()));
    ::execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (::wait4(pid, &status, 0, &usage) != pid) throw std::runtime_error("lost xfer4");
  const double seconds = std::chrono::duration<double>(SteadyClock::now() - start).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error("xfer4 " + words[0] + " failed (status " + std::to_string(status) +
                             ")");
  return {seconds, static_cast<double>(usage.ru_maxrss) / 1024};
}

// Runs `work` in a process of its own, so that this one stays small: a child's peak memory
// counts what it shared of this process before its exec.
void RunForked(const std::function<void()>& work) {
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("cannot fork");
  if (pid == 0) {
    try {
      work();
    } catch (...) {
      _exit(1);
    }
    _exit(0);
  }
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error("the data maker failed");
}

std::size_t Entries(const fs::path& dir) {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir)) ++n;
  return n;
}

bench::PrivatePgServer& Server() {
  static bench::PrivatePgServer server;
  return server;
}

// The folder and its database of one size, made once for the whole run.
class Prepared {
 public:
  explicit Prepared(int children) : root_(bench::MakeTempFolder("brelo-xfer-db-bench-")) {
    for (const fs::path& dir : {folder(), onDatabase()}) {
      fs::create_directory(dir);
      for (const char* name : {"BRELOMNU.400", "CurrPrnt.400"})
        fs::copy_file(fs::path(BRELO_SOURCE_DIR) / "dist" / name, dir / name);
    }
    fs::create_directory(temp());
    RunForked([&] { bench::WriteDataFolder(folder(), children); });
    RunXfer({"close-year", std::to_string(bench::kClosedYear), "--no-backup"}, folder(), temp());
    RunForked([&] { bench::WriteAttendanceYear(folder()); });
    const std::string conninfo = Server().makeDatabase("xfer_" + std::to_string(children));
    RunXfer({"db", "copy-in", "--database", conninfo}, folder(), temp());
    const std::string setting = conninfo + "\n";
    bench::WriteBytes(onDatabase() / "Database.400",
                      reinterpret_cast<const std::uint8_t*>(setting.data()), setting.size());
  }
  ~Prepared() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  fs::path folder() const { return root_ / "folder"; }
  fs::path onDatabase() const { return root_ / "database"; }
  fs::path temp() const { return root_ / "temp"; }

 private:
  fs::path root_;
};

Prepared& PreparedFor(int children) {
  static std::map<int, std::unique_ptr<Prepared>> made;
  auto& one = made[children];
  if (!one) one = std::make_unique<Prepared>(children);
  return *one;
}

void Command(benchmark::State& state, std::vector<std::string> words) {
  Prepared& prepared = PreparedFor(static_cast<int>(state.range(0)));
  const std::size_t inFolder = Entries(prepared.onDatabase());
  double folder = 0, database = 0, folderPeak = 0, databasePeak = 0;
  std::size_t left = 0;
  int runs = 0;
  for (auto _ : state) {
    const Finished onFolder = RunXfer(words, prepared.folder(), prepared.temp());
    const Finished onDatabase = RunXfer(words, prepared.onDatabase(), prepared.temp());
    left += Entries(prepared.temp()) + Entries(prepared.onDatabase()) - inFolder;
    folder += onFolder.seconds;
    database += onDatabase.seconds;
    folderPeak = std::max(folderPeak, onFolder.peakMiB);
    databasePeak = std::max(databasePeak, onDatabase.peakMiB);
    ++runs;
    state.SetIterationTime(onDatabase.seconds);
  }
  state.counters["folder_ms"] = 1000 * folder / runs;
  state.counters["database_ms"] = 1000 * database / runs;
  state.counters["x_folder"] = database / folder;
  state.counters["folder_MiB"] = folderPeak;
  state.counters["database_MiB"] = databasePeak;
  state.counters["peak_x"] = databasePeak / folderPeak;
  state.counters["temp_files"] = static_cast<double>(left);
}

const std::map<std::string, std::vector<std::string>> kCommands = {
    {"ExportChildren", {"export", "children"}},
    {"ExportChildrenJson", {"export", "children", "--json"}},
    {"ExportPayments", {"export", "payments"}},
    {"ExportPaymentsJson", {"export", "payments", "--json"}},
    {"ExportAttendance", {"export", "attendance"}},
    {"Statement", {"statement", std::to_string(bench::kClosedYear)}},
    {"Emergency", {"emergency"}},
    {"ChildList", {"report", "child-list"}},
    {"AttendanceSheet", {"attendance-sheet", "09/" + std::to_string(bench::kClosedYear)}},
    {"Check", {"check"}},
};

const bool kRegistered = [] {
  for (const auto& [name, words] : kCommands)
    benchmark::RegisterBenchmark(name.c_str(), Command, words)
        ->Arg(255)
        ->Arg(10000)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(3);
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
