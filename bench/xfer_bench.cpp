// xfer4 at the speed of its data: each command run as a whole process on folders of 255,
// 10,000 and 100,000 children with 30 payments each, before and after close-year, paired in
// the same iteration with its anchors on the same rows: the raw read of the data files
// (cat), and the sqlite3 program doing the same job on a database of the same rows (made
// from xfer4's own exports); import's raw anchor writes and flushes a child file of the
// same size from fresh memory. Counters: x_sqlite and x_raw (xfer4's time over the anchor's),
// peak_MiB (xfer4's peak resident memory) beside files_MiB (the data files it reads), and
// us_child (microseconds per child). The attendance commands run on a third folder, the
// open one with a year of every child's visits (255 and 10,000 children), beside sqlite3 on
// the same visits. Goals: reading commands x_sqlite <= 1.0 (the attendance sheet <= 2.0),
// import x_sqlite <= 1.5, close-year x_raw <= 1.5, us_child flat, peak_MiB <= 1.5 files_MiB
// plus a few MiB. Run on a release build, by bench/run_xfer_bench.sh.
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
#include "bench/xfer_folder.h"

namespace {

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

struct Finished {
  double seconds = 0;
  double peakMiB = 0;
};

Finished Waited(pid_t pid, SteadyClock::time_point start, const std::string& what) {
  int status = 0;
  rusage usage{};
  if (::wait4(pid, &status, 0, &usage) != pid) throw std::runtime_error("lost " + what);
  const double seconds = std::chrono::duration<double>(SteadyClock::now() - start).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error(what + " failed (status " + std::to_string(status) + ")");
  return {seconds, static_cast<double>(usage.ru_maxrss) / 1024};
}

// Runs the program (found on PATH when not a path) with its output thrown away. Started
// by fork and exec, so that its peak memory is its own (a child that shared this
// process's memory until exec would report this process's peak).
Finished RunProgram(const std::vector<std::string>& words) {
  std::vector<char*> argv;
  for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
  argv.push_back(nullptr);
  const auto start = SteadyClock::now();
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("cannot start " + words[0]);
  if (pid == 0) {
    const int null = ::open("/dev/null", O_RDWR);
    if (null < 0 || ::dup2(null, 0) < 0 || ::dup2(null, 1) < 0) _exit(127);
    ::execvp(argv[0], argv.data());
    _exit(127);
  }
  return Waited(pid, start, words[0] + " " + (words.size() > 1 ? words[1] : ""));
}

// Runs `work` in a process of its own, timed from the fork to its end.
Finished RunForked(const std::string& what, const std::function<void()>& work) {
  const auto start = SteadyClock::now();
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
  return Waited(pid, start, what);
}

std::vector<std::uint8_t> ReadWhole(const fs::path& path) {
  std::vector<std::uint8_t> bytes(fs::file_size(path));
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  std::size_t done = 0;
  while (fd >= 0 && done < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  if (fd >= 0) ::close(fd);
  if (done != bytes.size()) throw std::runtime_error("cannot read " + path.string());
  return bytes;
}

void WriteSynced(const fs::path& path, const std::uint8_t* data, std::size_t size) {
  bench::WriteBytes(path, data, size);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0 || ::fsync(fd) != 0 || ::close(fd) != 0)
    throw std::runtime_error("cannot flush " + path.string());
}

// Flushes a folder's entries, the renames into it among them.
void FlushFolder(const fs::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 || ::fsync(fd) != 0 || ::close(fd) != 0) throw std::runtime_error("no flush");
}

// The data folders and databases of one size, made once for the whole run.
class Prepared {
 public:
  explicit Prepared(int children) : children_(children) {
    root_ = bench::MakeTempFolder("brelo-xfer-bench-");
    for (const char* folder : {"open", "closed", "year", "work", "import"}) {
      fs::create_directory(root_ / folder);
      for (const char* name : {"BRELOMNU.400", "CurrPrnt.400"})
        fs::copy_file(fs::path(BRELO_SOURCE_DIR) / "dist" / name, root_ / folder / name);
    }
    // Made in a process of its own, so that this one stays small for the peaks it reports.
    RunForked("the data maker", [&] { bench::WriteDataFolder(folder(false), children); });
    for (const fs::path& file : fs::directory_iterator(folder(false)))
      fs::copy_file(file, folder(true) / file.filename(), fs::copy_options::overwrite_existing);
    Xfer({"close-year", std::to_string(bench::kClosedYear), "--no-backup", "-C",
          folder(true).string()});
    Xfer({"export", "children", "-o", csv().string(), "-C", folder(false).string()});
    for (bool closed : {false, true}) {
      const fs::path payments = root_ / "payments.csv";
      const fs::path children = root_ / "children-all.csv";
      Xfer({"export", "payments", "-o", payments.string(), "-C", folder(closed).string()});
      Xfer({"export", "children", "-o", children.string(), "-C", folder(closed).string()});
      RunProgram({"sqlite3", database(closed).string(),
                  ".import --csv " + children.string() + " children",
                  ".import --csv " + payments.string() + " payments"});
      fs::remove(payments);
      fs::remove(children);
    }
    if (children > kMostAttended) return;
    for (const fs::path& file : fs::directory_iterator(folder(false)))
      fs::copy_file(file, year() / file.filename(), fs::copy_options::overwrite_existing);
    RunForked("the attendance maker", [&] { bench::WriteAttendanceYear(year()); });
    fs::copy_file(database(false), yearDatabase());
    const fs::path visits = root_ / "visits.csv";
    Xfer({"export", "attendance", "-o", visits.string(), "-C", year().string()});
    RunProgram(
        {"sqlite3", yearDatabase().string(), ".import --csv " + visits.string() + " visits"});
    fs::remove(visits);
  }

  // The largest folder given a year of attendance (a year of 100,000 children is 5 GiB).
  static constexpr int kMostAttended = 10000;
  ~Prepared() { fs::remove_all(root_); }

  int children() const { return children_; }
  fs::path folder(bool closed) const { return root_ / (closed ? "closed" : "open"); }
  fs::path work() const { return root_ / "work"; }
  fs::path importFolder() const { return root_ / "import"; }
  fs::path database(bool closed) const { return root_ / (closed ? "closed.db" : "open.db"); }
  fs::path year() const { return root_ / "year"; }
  fs::path yearDatabase() const { return root_ / "year.db"; }
  fs::path csv() const { return root_ / "children.csv"; }
  fs::path scratch() const { return root_; }

  // The data files a reading command reads in `dir`.
  static std::vector<std::string> dataFiles(const fs::path& dir) {
    std::vector<std::string> files;
    for (const char* name : {"BRELOINF.400", "BRELOPAY.400", "MyInfo.400", "BRELOATT.400"})
      if (fs::exists(dir / name)) files.push_back((dir / name).string());
    return files;
  }
  static double dataMiB(const fs::path& dir) {
    double bytes = 0;
    for (const std::string& f : dataFiles(dir)) bytes += static_cast<double>(fs::file_size(f));
    return bytes / (1024 * 1024);
  }

  static Finished Xfer(std::vector<std::string> words) {
    words.insert(words.begin(), XFER4_PROGRAM);
    return RunProgram(words);
  }

 private:
  int children_;
  fs::path root_;
};

Prepared& PreparedFor(int children) {
  static std::map<int, std::unique_ptr<Prepared>> made;
  auto& p = made[children];
  if (!p) p = std::make_unique<Prepared>(children);
  return *p;
}

void Report(benchmark::State& state, const Prepared& p, double xfer, double anchor,
            const char* anchorName, double raw, double peak, double files) {
  const double runs = static_cast<double>(state.iterations());
  state.counters[std::string(anchorName) + "_ms"] = 1000 * anchor / runs;
  state.counters[std::string("x_") + anchorName] = xfer / anchor;
  if (raw > 0) {
    state.counters["raw_ms"] = 1000 * raw / runs;
    state.counters["x_raw"] = xfer / raw;
  }
  state.counters["peak_MiB"] = peak;
  state.counters["files_MiB"] = files;
  state.counters["us_child"] = 1e6 * xfer / runs / p.children();
}

// The emergency and allergy sheet of every current child, made by sqlite3 line for line as
// xfer4 makes it: the same heading, labels, columns, date and phone forms, the age in whole
// years from the birth date, a blank line between sheets, trailing spaces cut.
std::string EmergencySheetsSql() {
  struct Row {
    const char* label;
    const char* value;  // an SQL expression on a children row
    const char* label2 = "";
    const char* value2 = "''";
  };
  static const Row rows[] = {
      {"Child:", "childName"},
      {"Age:",
       "CASE WHEN birthDate GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]' THEN "
       "CAST(strftime('%Y','now') AS INTEGER) - CAST(substr(birthDate, 1, 4) AS INTEGER) - "
       "(strftime('%m-%d','now') < substr(birthDate, 6, 5)) ELSE age END",
       "Born:",
       "CASE WHEN birthDate GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]' THEN "
       "substr(birthDate, 6, 2) || '/' || substr(birthDate, 9, 2) || '/' || "
       "substr(birthDate, 1, 4) ELSE birthDate END"},
      {"ALLERGIES:", "CASE WHEN allergies = '' THEN 'none recorded' ELSE allergies END"},
      {"Pediatrician:", "pediatrician", "Phone:", "pediatricianPhone"},
      {"Insurance:", "insuranceCarrier", "Policy:", "policyNumber"},
      {"Father:", "fatherName", "Work:", "fatherWorkPhone"},
      {"", "''", "Home:", "fatherHomePhone"},
      {"Mother:", "motherName", "Work:", "motherWorkPhone"},
      {"", "''", "Home:", "motherHomePhone"},
      {"Emergency 1:", "emergency1Name", "Phone:", "emergency1Phone"},
      {"Emergency 2:", "emergency2Name", "Phone:", "emergency2Phone"},
      {"Pick-up 1:", "pickUp1Name", "Relation:", "pickUp1Relation"},
      {"Pick-up 2:", "pickUp2Name", "Relation:", "pickUp2Relation"},
      {"Notes:", "notes"},
  };
  std::string sheet = "'EMERGENCY AND ALLERGY SHEET      " + std::string(bench::kDayCareName) +
                      "' || char(10) || 'Printed ' || date('now') || char(10) || '" +
                      std::string(72, '=') + "'";
  for (const Row& row : rows) {
    const std::string first =
        "printf('%-16s%s', '" + std::string(row.label) + "', " + row.value + ")";
    const std::string line = *row.label2 == '\0' ? first
                                                 : "printf('%-46s%-11s%s', " + first + ", '" +
                                                       row.label2 + "', " + row.value2 + ")";
    sheet += " || char(10) || rtrim(" + line + ")";
  }
  return "SELECT " + sheet +
         " || char(10) FROM children WHERE NOT endDate GLOB "
         "'[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]' OR endDate >= date('now');";
}

// A reading command beside sqlite3 doing the same job; `sql` names the database as DB.
struct ReadingCase {
  const char* name;
  std::vector<std::string> xfer;
  std::vector<std::string> sqlite;  // the options and commands after "sqlite3"
  bool attendance = false;          // run on the folder with a year of attendance only
};

// The month's rows of every child's attendance sheet, made by sqlite3 as xfer4 makes them:
// the child's visits that began in the month, in the order they were opened, child after
// child by name, each row its date, times, hours, marks and the two names.
std::string MonthRowsSql() {
  const std::string month =
      std::to_string(bench::kClosedYear) + "-0" + std::to_string(bench::kSheetMonth) + "-";
  return "SELECT printf('%-5s %-5s %-11s %5s %-2s %-22s %s', substr(date, 6, 2) || '/' || "
         "substr(date, 9, 2), timeIn, timeOut || CASE WHEN dateOut <> date THEN ' ' || "
         "substr(dateOut, 6, 2) || '/' || substr(dateOut, 9, 2) ELSE '' END, hours, "
         "CASE WHEN notOnList = 'yes' THEN '*' ELSE '' END || CASE WHEN corrected = 'yes' "
         "THEN 'c' ELSE '' END, substr(broughtBy, 1, 22), substr(collectedBy, 1, 22)) "
         "FROM visits WHERE date LIKE '" +
         month + "%' ORDER BY childName, rowid;";
}

const std::vector<ReadingCase>& ReadingCases() {
  static const std::vector<ReadingCase> cases{
      {"ExportChildren",
       {"export", "children"},
       {"-csv", "-header", "DB", "SELECT * FROM children;"}},
      {"ExportPayments",
       {"export", "payments"},
       {"-csv", "-header", "DB", "SELECT * FROM payments;"}},
      {"ExportChildrenJson",
       {"export", "children", "--json"},
       {"-json", "DB", "SELECT * FROM children;", "SELECT * FROM payments;"}},
      {"ExportPaymentsJson",
       {"export", "payments", "--json"},
       {"-json", "DB", "SELECT * FROM payments;"}},
      {"Statement",
       {"statement", std::to_string(bench::kClosedYear)},
       {"DB",
        "SELECT c.childName, c.fatherName, c.motherName, p.entryDate, p.periodFrom, "
        "p.periodThrough, p.amountPaid FROM children c JOIN payments p ON p.childName = "
        "c.childName WHERE p.entryDate LIKE '" +
            std::to_string(bench::kClosedYear) + "-%' ORDER BY c.childName, p.rowid;"}},
      {"Emergency", {"emergency"}, {"-list", "DB", EmergencySheetsSql()}},
      {"Check",
       {"check"},
       {"DB", "PRAGMA integrity_check;", "SELECT count(*) FROM children;",
        "SELECT count(*) FROM payments;"}},
      {"AttendanceSheet",
       {"attendance-sheet",
        "0" + std::to_string(bench::kSheetMonth) + "/" + std::to_string(bench::kClosedYear)},
       {"-list", "DB", MonthRowsSql()},
       true},
      {"ExportAttendance",
       {"export", "attendance"},
       {"-csv", "-header", "DB", "SELECT * FROM visits;"},
       true},
      {"CheckAttendance",
       {"check"},
       {"DB", "PRAGMA integrity_check;", "SELECT count(*) FROM children;",
        "SELECT count(*) FROM payments;", "SELECT count(*) FROM visits;"},
       true},
  };
  return cases;
}

void ReadingCommand(benchmark::State& state, const ReadingCase& c, bool closed) {
  const Prepared& p = PreparedFor(static_cast<int>(state.range(0)));
  const fs::path folder = c.attendance ? p.year() : p.folder(closed);
  const fs::path database = c.attendance ? p.yearDatabase() : p.database(closed);
  std::vector<std::string> sqlite{"sqlite3"};
  for (const std::string& w : c.sqlite) sqlite.push_back(w == "DB" ? database.string() : w);
  std::vector<std::string> xfer = c.xfer;
  xfer.insert(xfer.end(), {"-C", folder.string()});
  std::vector<std::string> raw{"cat"};
  for (const std::string& f : Prepared::dataFiles(folder)) raw.push_back(f);
  double xferTime = 0, sqliteTime = 0, rawTime = 0, peak = 0;
  for (auto _ : state) {
    sqliteTime += RunProgram(sqlite).seconds;
    rawTime += RunProgram(raw).seconds;
    const Finished run = Prepared::Xfer(xfer);
    xferTime += run.seconds;
    peak = std::max(peak, run.peakMiB);
    state.SetIterationTime(run.seconds);
  }
  Report(state, p, xferTime, sqliteTime, "sqlite", rawTime, peak, Prepared::dataMiB(folder));
}

// The raw cost of an import: read the table, fill a new child file's bytes in fresh memory,
// write and flush them beside the old file, rename it into place.
void RawImport(const fs::path& csv, const fs::path& into, std::size_t childFileBytes) {
  const std::vector<std::uint8_t> table = ReadWhole(csv);
  const std::vector<std::uint8_t> children(childFileBytes, ' ');
  WriteSynced(into / ".RAWINF.new", children.data(), children.size());
  fs::rename(into / ".RAWINF.new", into / "RAWINF.400");
  FlushFolder(into);
}

// Each side's output of the iteration before is removed just before its own run. A first
// touch of memory the system has handed back costs far more than one of memory freed just
// before, so the order matters: xfer4 runs before the raw anchor, never on the memory the
// anchor just freed (the anchor may run on xfer4's, which only makes x_raw stricter), and
// the first iteration is a cold import, as a user's is.
void ImportChildren(benchmark::State& state) {
  const Prepared& p = PreparedFor(static_cast<int>(state.range(0)));
  const fs::path db = p.scratch() / "import.db";
  const fs::path childFile = p.importFolder() / "BRELOINF.400";
  const fs::path rawFile = p.scratch() / "RAWINF.400";
  // The table was exported from this child file: the import makes one of the same size.
  const std::size_t childFileBytes = fs::file_size(p.folder(false) / "BRELOINF.400");
  double xferTime = 0, sqliteTime = 0, rawTime = 0, peak = 0;
  for (auto _ : state) {
    fs::remove(db);
    sqliteTime +=
        RunProgram({"sqlite3", db.string(), ".import --csv " + p.csv().string() + " children"})
            .seconds;
    bench::WriteBytes(childFile, nullptr, 0);
    const Finished run = Prepared::Xfer(
        {"import", "children", p.csv().string(), "--no-backup", "-C", p.importFolder().string()});
    xferTime += run.seconds;
    peak = std::max(peak, run.peakMiB);
    state.SetIterationTime(run.seconds);
    fs::remove(rawFile);
    rawTime += RunForked("the raw anchor", [&] {
                 RawImport(p.csv(), p.scratch(), childFileBytes);
               }).seconds;
  }
  Report(state, p, xferTime, sqliteTime, "sqlite", rawTime, peak,
         static_cast<double>(fs::file_size(p.csv())) / (1024 * 1024));
}

// The raw cost of closing a year: read the child file, write a new child file and the
// history of the moved entries beside them, flush both, rename them into place.
void RawClose(const fs::path& from, const fs::path& into, std::size_t historyBytes) {
  const std::vector<std::uint8_t> children = ReadWhole(from / "BRELOINF.400");
  const std::vector<std::uint8_t> history(historyBytes, ' ');
  WriteSynced(into / ".RAWINF.new", children.data(), children.size());
  WriteSynced(into / ".RAWPAY.new", history.data(), history.size());
  fs::rename(into / ".RAWINF.new", into / "RAWINF.400");
  fs::rename(into / ".RAWPAY.new", into / "RAWPAY.400");
  FlushFolder(into);
}

void CloseYear(benchmark::State& state) {
  const Prepared& p = PreparedFor(static_cast<int>(state.range(0)));
  const std::size_t historyBytes = fs::file_size(p.folder(true) / "BRELOPAY.400");
  double xferTime = 0, rawTime = 0, peak = 0;
  for (auto _ : state) {
    fs::copy_file(p.folder(false) / "BRELOINF.400", p.work() / "BRELOINF.400",
                  fs::copy_options::overwrite_existing);
    fs::copy_file(p.folder(false) / "MyInfo.400", p.work() / "MyInfo.400",
                  fs::copy_options::overwrite_existing);
    fs::remove(p.work() / "BRELOPAY.400");
    rawTime +=
        RunForked("the raw anchor", [&] { RawClose(p.work(), p.scratch(), historyBytes); }).seconds;
    const Finished run = Prepared::Xfer(
        {"close-year", std::to_string(bench::kClosedYear), "--no-backup", "-C", p.work().string()});
    xferTime += run.seconds;
    peak = std::max(peak, run.peakMiB);
    state.SetIterationTime(run.seconds);
  }
  const double files = static_cast<double>(fs::file_size(p.folder(false) / "BRELOINF.400"));
  Report(state, p, xferTime, rawTime, "raw", 0, peak, files / (1024 * 1024));
}

void Sized(benchmark::internal::Benchmark* b) {
  b->Arg(255)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseManualTime();
}

}  // namespace

int main(int argc, char** argv) {
  for (const ReadingCase& c : ReadingCases()) {
    if (c.attendance) {
      const std::string name = std::string(c.name) + "/year";
      benchmark::RegisterBenchmark(name.c_str(),
                                   [&c](benchmark::State& s) { ReadingCommand(s, c, false); })
          ->Arg(255)
          ->Arg(Prepared::kMostAttended)
          ->Unit(benchmark::kMillisecond)
          ->UseManualTime();
      continue;
    }
    for (bool closed : {false, true}) {
      const std::string name = std::string(c.name) + (closed ? "/closed" : "/open");
      Sized(benchmark::RegisterBenchmark(
          name.c_str(), [&c, closed](benchmark::State& s) { ReadingCommand(s, c, closed); }));
    }
  }
  Sized(benchmark::RegisterBenchmark("ImportChildren", ImportChildren));
  Sized(benchmark::RegisterBenchmark("CloseYear", CloseYear));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
