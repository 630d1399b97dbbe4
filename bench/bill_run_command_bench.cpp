// xfer4 bill-run as a whole process for 1,000 children (three in four weekly, one in four
// hourly; families of two and three; one child in seven with a county's part; a closing time
// with late fees past it and a sibling discount), for the last week and the last month of
// 2024, on a folder holding a year of attendance (250 weekdays, every child each day, as the
// door leaves the file) paired in the same iteration with the same run on a folder holding
// only December's. The run is listed (`/0`), or posted on a fresh copy of each folder
// (`/1`: the copy made with the timing paused). `OnADatabase` lists the same runs on
// databases of a server of the benchmark's own, each holding a folder's data (copied in by
// xfer4 db copy-in when that case first runs, then analysed; a filter without it needs no
// PostgreSQL): `/1` with the index records the door writes in the folder's file, `/0`
// without any, as a database whose visits were recorded on it holds them.
// Counters: year_ms, month_ms and x_month (the year's time over the month's). Goal: x_month
// about 1.0 to 1.5, the cost growing with the children and the period, not with the
// attendance file's age.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_roster.h"
#include "bench/private_pg_server.h"
#include "bench/xfer_folder.h"
#include "records/attendance_index.h"
#include "records/attendance_record.h"
#include "records/child_names.h"
#include "records/ledger_store.h"
#include "store/folder_store.h"

namespace {

namespace fs = std::filesystem;
using platform::CalendarDate;

constexpr int kChildren = 1000;
constexpr CalendarDate kLastDay{2024, 12, 31};
constexpr CalendarDate kMonthStart{2024, 12, 1};
constexpr CalendarDate kWeekStart{2024, 12, 23};
constexpr CalendarDate kWeekEnd{2024, 12, 27};
constexpr int kYearDays = 250;
constexpr int kMonthDays = 22;  // December's weekdays

// Runs xfer4 with these words and its output thrown away; the seconds it took.
double RunXfer(const std::vector<std::string>& words) {
  std::vector<std::string> all{XFER4_PROGRAM};
  all.insert(all.end(), words.begin(), words.end());
  std::vector<char*> argv;
  for (const std::string& w : all) argv.push_back(const_cast<char*>(w.c_str()));
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("cannot start xfer4");
  if (pid == 0) {
    const int null = ::open("/dev/null", O_RDWR);
    if (null < 0 || ::dup2(null, 0) < 0 || ::dup2(null, 1) < 0) _exit(127);
    ::execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error("xfer4 " + words[0] + " failed");
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string UsDate(const CalendarDate& d) {
  const auto two = [](int n) { return (n < 10 ? "0" : "") + std::to_string(n); };
  return two(d.month) + "/" + two(d.day) + "/" + std::to_string(d.year);
}

std::string ChildName(int family, int k) {
  return "FAM" + std::to_string(1000 + family) + " CHILD " + std::to_string(k + 1);
}

// The children, family by family (two, then three, in turn), and the families' accounts.
struct Roster {
  std::vector<records::ChildRecord> records;
  std::vector<ledger::Family> families;
};

Roster MakeRoster() {
  Roster roster;
  std::mt19937 random(kChildren);
  for (int family = 0; static_cast<int>(roster.records.size()) < kChildren; ++family) {
    ledger::Family f{"FAM" + std::to_string(1000 + family), {}};
    const int size = std::min(2 + family % 2, kChildren - static_cast<int>(roster.records.size()));
    for (int k = 0; k < size; ++k) {
      records::ChildRecord r = records::ChildRecord::NewChild();
      r.setPadded(records::child::childName, ChildName(family, k));
      if (roster.records.size() % 4 == 3) {
        r.setRateAmount(static_cast<long double>(400 + random() % 800) / 100);
        r.setCut(records::child::ratePer, "HOURLY");
      } else {
        r.setRateAmount(static_cast<long double>(100 + random() % 200) + 0.5L);
        r.setCut(records::child::ratePer, "WEEKLY");
      }
      f.children.push_back(records::NameKey(r));
      roster.records.push_back(r);
    }
    roster.families.push_back(f);
  }
  return roster;
}

// Closing at 18:00 with five minutes' grace, 5.00 a started quarter hour after it, 10 % off
// every child of a family after the first; the county pays part of one child in seven: a
// weekly child's 40.00 a week, an hourly child's 2.00 an hour or, one in two of those, half.
ledger::BillingSetup MakeSetup(const Roster& roster) {
  ledger::BillingSetup setup;
  setup.settings.grace = 5;
  setup.settings.blockFee = ledger::Money::Cents(500);
  setup.settings.siblingDiscount = 1000;
  setup.payers.push_back({"COUNTY"});
  for (std::size_t k = 0; k < roster.records.size(); k += 7) {
    ledger::Subsidy s;
    s.child = records::NameKey(roster.records[k]);
    s.payer = "COUNTY";
    s.from = {2024, 1, 1};
    if (k % 4 != 3) {
      s.per = ledger::SubsidyPer::Week;
      s.amount = ledger::Money::Cents(4000);
    } else if (k % 2 == 0) {
      s.per = ledger::SubsidyPer::Hour;
      s.amount = ledger::Money::Cents(200);
    } else {
      s.per = ledger::SubsidyPer::Percent;
      s.percent = 5000;
    }
    setup.subsidies.push_back(s);
  }
  return setup;
}

// The weekdays up to kLastDay, `days` of them, every child signed in in the morning and out
// between 15:00 and 18:29 (a few past closing), each visit its sign-in and its sign-out
// record, each day led by the index its first change writes; each day's times the same
// whatever `days`.
void WriteAttendance(const fs::path& dir, const Roster& roster, int days, bool indexed = true) {
  std::vector<CalendarDate> dates;
  for (auto day = records::DayNumber(kLastDay); static_cast<int>(dates.size()) < days; --day) {
    const CalendarDate date = records::DateOfDayNumber(day);
    if (records::Weekday(date) < 5) dates.insert(dates.begin(), date);
  }
  std::vector<std::uint8_t> bytes;
  const auto append = [&](const records::AttendanceBytes& r) {
    bytes.insert(bytes.end(), r.begin(), r.end());
  };
  const auto next = [&] {
    return static_cast<std::uint32_t>(bytes.size() / records::kAttendanceRecordSize);
  };
  std::vector<records::Visit> today(roster.records.size());
  for (const CalendarDate& date : dates) {
    // The same times on the same day in either file, so that both give the same run.
    std::mt19937 random(static_cast<unsigned>(records::DayNumber(date)));
    if (indexed) append(records::IndexRecordOf({date, next(), {}}));
    for (std::size_t k = 0; k < today.size(); ++k) {
      records::Visit& v = today[k];
      v = {};
      v.childName = records::NameKey(roster.records[k]);
      v.in = {date, 7 * 60 + 30 + static_cast<int>(random() % 90)};
      v.broughtBy = "FATHER";
      v.id = next();
      append(records::AttendanceRecordOf(v, v.id));
    }
    for (records::Visit& v : today) {
      v.out = records::Moment{date, 15 * 60 + static_cast<int>(random() % 210)};
      v.collectedBy = "MOTHER";
      append(records::AttendanceRecordOf(v, v.id));
    }
  }
  bench::WriteBytes(dir / records::kAttendanceFileName, bytes.data(), bytes.size());
}

void Keep(const fs::path& dir, const records::LedgerChange& change) {
  store::FolderStore folder(dir);
  const auto made = folder.ledger().change(
      [&](const ledger::Ledger&) { return platform::Outcome<records::LedgerChange>(change); });
  if (!made) throw std::runtime_error(made.message());
}

// The two folders, made once for the whole run: the same children and accounts, a year of
// attendance in one, December's in the other.
class Prepared {
 public:
  Prepared() {
    const Roster roster = MakeRoster();
    const fs::path base = root_.path() / "base";
    fs::create_directory(base);
    for (const char* name : {"BRELOMNU.400", "CurrPrnt.400"})
      fs::copy_file(fs::path(BRELO_SOURCE_DIR) / "dist" / name, base / name);
    bench::WriteDataFolder(base, 0);
    std::vector<std::uint8_t> image;
    for (const records::ChildRecord& r : roster.records)
      image.insert(image.end(), r.bytes().begin(), r.bytes().end());
    bench::WriteBytes(base / "BRELOINF.400", image.data(), image.size());
    RunXfer({"-C", base.string(), "accounts", "start", "01/01/2024"});
    Keep(base, {{}, roster.families, {}});
    Keep(base, {{}, {}, MakeSetup(roster)});
    for (const auto& [name, days] :
         {std::pair{"year", kYearDays}, std::pair{"month", kMonthDays}}) {
      fs::copy(base, folder(name));
      WriteAttendance(folder(name), roster, days);
    }
  }

  fs::path folder(const std::string& name) const { return root_.path() / name; }
  // A fresh copy of the folder to post on, in place of the one posted on before.
  fs::path freshCopy(const std::string& name) const {
    const fs::path copy = root_.path() / (name + "-post");
    fs::remove_all(copy);
    fs::copy(folder(name), copy);
    return copy;
  }

 private:
  bench::TempFolder root_{"brelo-bill-run-bench-"};
};

Prepared& Folders() {
  static Prepared prepared;
  return prepared;
}

// The folders' data on databases of their own, copied in once and analysed: as the folder
// holds it, each day's records led by its index, and `bare`, without index records, as
// visits recorded on a database are.
class OnDatabases {
 public:
  explicit OnDatabases(const Prepared& folders) {
    const fs::path bare = fs::path(folders.folder("year")).replace_filename("bare");
    for (const std::string name : {"year", "month"}) {
      copyIn(name, folders.folder(name));
      fs::remove_all(bare);
      fs::copy(folders.folder(name), bare);
      WriteAttendance(bare, MakeRoster(), name == "year" ? kYearDays : kMonthDays, false);
      copyIn(name + "_bare", bare);
      fs::remove_all(bare);
    }
  }
  const std::string& conninfo(const std::string& name) const { return conninfo_.at(name); }

 private:
  void copyIn(const std::string& name, const fs::path& folder) {
    conninfo_[name] = server_.makeDatabase("bill_run_" + name);
    RunXfer({"-C", folder.string(), "db", "copy-in", "--database", conninfo_[name]});
    // With the table's statistics, as the server's autovacuum keeps them.
    auto connection = store::PgConnection::Open(conninfo_[name]);
    if (!connection || !connection->runScript("ANALYZE").ok())
      throw std::runtime_error("cannot analyse the tables");
  }
  bench::PrivatePgServer server_;
  std::map<std::string, std::string> conninfo_;
};

OnDatabases& Databases() {
  static OnDatabases databases(Folders());
  return databases;
}

// range(0): 7 for the week of Dec 23-27, 31 for December; range(1): on a folder 1 to post,
// on a database 1 for the tables with the index records.
void BillRun(benchmark::State& state, bool database) {
  Prepared& p = Folders();
  const OnDatabases* db = database ? &Databases() : nullptr;
  const bool post = !db && state.range(1) != 0;
  const bool bare = db && state.range(1) == 0;
  const CalendarDate from = state.range(0) == 7 ? kWeekStart : kMonthStart;
  const CalendarDate through = state.range(0) == 7 ? kWeekEnd : kLastDay;
  double year = 0, month = 0;
  for (auto _ : state) {
    double both = 0;
    for (const char* name : {"year", "month"}) {
      state.PauseTiming();
      const fs::path dir = post ? p.freshCopy(name) : p.folder(name);
      state.ResumeTiming();
      std::vector<std::string> words{"-C", dir.string()};
      if (db)
        words.insert(words.end(),
                     {"--database", db->conninfo(name + std::string(bare ? "_bare" : ""))});
      words.insert(words.end(), {"bill-run", "--from", UsDate(from), "--through", UsDate(through)});
      if (post) words.push_back("--post");
      const double seconds = RunXfer(words);
      (std::string(name) == "year" ? year : month) += seconds;
      both += seconds;
    }
    state.SetIterationTime(both);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["year_ms"] = 1000 * year / runs;
  state.counters["month_ms"] = 1000 * month / runs;
  state.counters["x_month"] = year / month;
}

void BillRunYearBesideMonth(benchmark::State& state) {
  BillRun(state, false);
}
void BillRunYearBesideMonthOnADatabase(benchmark::State& state) {
  BillRun(state, true);
}

BENCHMARK(BillRunYearBesideMonth)
    ->ArgsProduct({{7, 31}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// Listed only: a fresh database for each post would cost a copy-in.
BENCHMARK(BillRunYearBesideMonthOnADatabase)
    ->ArgsProduct({{7, 31}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
