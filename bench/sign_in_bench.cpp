// A door's sign-in with its sign-out (so that every run starts from the same state) at 255
// and 10,000 children, with no visit on file and with a year of them (250 weekdays, every
// child each day, each visit its sign-in and its sign-out record), in both stores: the
// folder's attendance file (each day led by its index, as the door leaves it) and a
// database on a server of the benchmark's own (commits flushed to the disk). One door, and
// four doors at once, each signing its own children. Goals: the year at most 1.5x no visit;
// four doors at most 2x one door (door_ms: what each door waits for its sign-in and
// sign-out), beside a plain append and flush of the same records (AppendAndFlush). Run on a
// release build, by bench/run_sign_in_bench.sh for the README's table.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "bench/bench_roster.h"
#include "bench/private_pg_server.h"
#include "records/attendance_file.h"
#include "records/attendance_index.h"
#include "records/child_names.h"
#include "store/pg_columns.h"
#include "store/pg_store.h"

namespace {

namespace fs = std::filesystem;

const platform::CalendarDate kToday{1997, 12, 22};
constexpr int kDays = 250;
enum Kind { kFolder = 0, kDatabase = 1 };

std::vector<std::string> Names(int children) {
  std::vector<std::string> names;
  for (const records::ChildRecord& child : bench::RandomChildren(children))
    names.push_back(records::VisitName(records::NameKey(child)));
  return names;
}

// The weekdays before today, oldest first.
std::vector<platform::CalendarDate> YearOfWeekdays() {
  std::vector<platform::CalendarDate> days;
  for (std::int64_t day = records::DayNumber(kToday) - 1; days.size() < kDays; --day)
    if (records::Weekday(records::DateOfDayNumber(day)) < 5)
      days.push_back(records::DateOfDayNumber(day));
  return {days.rbegin(), days.rend()};
}

// Each record of the year in turn, numbered by its place; with `indexed`, each day led by an
// index record.
template <typename Take>
void EachRecordOfAYear(const std::vector<std::string>& names, bool indexed, Take take) {
  std::uint32_t next = 0;
  for (const platform::CalendarDate& day : YearOfWeekdays()) {
    if (indexed) {
      take(records::IndexRecordOf({day, next, {}}));
      ++next;
    }
    for (std::size_t k = 0; k < names.size(); ++k) {
      records::Visit v;
      v.childName = names[k];
      v.in = {day, 8 * 60 + static_cast<int>(k % 60)};
      v.broughtBy = "PARENT";
      take(records::AttendanceRecordOf(v, next));
      v.out = records::Moment{day, 16 * 60 + static_cast<int>(k % 45)};
      v.collectedBy = "PARENT";
      take(records::AttendanceRecordOf(v, next));
      next += 2;
    }
  }
}

// A value as COPY's text form writes it.
std::string CopyText(const store::PgValue& value) {
  if (!value.data) return "\\N";
  std::string text;
  if (value.binary) {
    static constexpr char kHex[] = "0123456789abcdef";
    text = "\\\\x";
    for (const char c : *value.data) {
      text += kHex[static_cast<unsigned char>(c) >> 4];
      text += kHex[static_cast<unsigned char>(c) & 15];
    }
    return text;
  }
  for (const char c : *value.data) {
    if (c == '\\' || c == '\t' || c == '\n' || c == '\r') {
      text += '\\';
      text += c == '\t' ? 't' : c == '\n' ? 'n' : c == '\r' ? 'r' : '\\';
    } else {
      text += c;
    }
  }
  return text;
}

bench::PrivatePgServer& Server() {
  static bench::PrivatePgServer server;
  return server;
}

// The data of one case: a folder, or a database's connection string.
struct Place {
  std::unique_ptr<bench::TempFolder> folder;
  std::string conninfo;
  std::vector<std::string> names;
};

Place MakePlace(Kind kind, int children, bool year) {
  Place place;
  place.names = Names(children);
  const std::string label = std::to_string(children) + (year ? "_year" : "_none");
  if (kind == kFolder) {
    place.folder = std::make_unique<bench::TempFolder>("brelo-sign-in-");
    const fs::path path = place.folder->path() / records::kAttendanceFileName;
    {
      std::ofstream file(path, std::ios::binary);
      if (year)
        EachRecordOfAYear(place.names, true, [&](const records::AttendanceBytes& r) {
          file.write(reinterpret_cast<const char*>(r.data()), r.size());
        });
    }
    // On the disk before any door's flush, which would otherwise wait for the year's bytes.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) throw std::runtime_error("cannot flush " + path.string());
    ::close(fd);
    return place;
  }
  place.conninfo = Server().makeDatabase("sign_in_" + label);
  if (!year) return place;
  bench::TempFolder rows("brelo-sign-in-rows-");
  const fs::path copy = rows.path() / "attendance.copy";
  std::string columns;
  {
    std::ofstream out(copy, std::ios::binary);
    std::int64_t order = 0;
    EachRecordOfAYear(place.names, false, [&](const records::AttendanceBytes& r) {
      const store::PgColumns row = store::AttendanceColumns(r);
      if (columns.empty())
        for (const std::string& name : row.names) columns += "," + name;
      out << ++order;
      for (const store::PgValue& value : row.values) out << '\t' << CopyText(value);
      out << '\n';
    });
  }
  bench::RunQuietly({"/usr/bin/psql", "-q", "-v", "ON_ERROR_STOP=1", place.conninfo, "-c",
                     "\\copy attendance (record_order" + columns + ") FROM '" + copy.string() + "'",
                     "-c", "VACUUM ANALYZE attendance", "-c", "CHECKPOINT"});
  return place;
}

// Made once per case, whichever thread asks first.
const Place& PlaceOf(Kind kind, int children, bool year) {
  static std::mutex mutex;
  static std::map<std::tuple<int, int, bool>, Place> places;
  const std::lock_guard lock(mutex);
  const auto key = std::tuple(static_cast<int>(kind), children, year);
  if (const auto found = places.find(key); found != places.end()) return found->second;
  return places.emplace(key, MakePlace(kind, children, year)).first->second;
}

// A door's own store of the case's data.
struct Door {
  std::unique_ptr<store::PgStore> database;
  std::unique_ptr<records::AttendanceFile> file;
  records::AttendanceStore& attendance() {
    return database ? database->attendance() : static_cast<records::AttendanceStore&>(*file);
  }
};

Door OpenDoor(Kind kind, const Place& place) {
  Door door;
  if (kind == kFolder) {
    door.file = std::make_unique<records::AttendanceFile>(place.folder->path());
    (void)door.file->recent(kToday);  // the door's list, read when it opens
  } else {
    auto opened = store::PgStore::Open(place.conninfo);
    if (!opened) throw std::runtime_error(opened.message());
    door.database = std::make_unique<store::PgStore>(std::move(*opened));
  }
  return door;
}

// Arguments: the store, the children, whether a year is on file.
void SignInAndOut(benchmark::State& state) {
  const auto kind = static_cast<Kind>(state.range(0));
  const auto children = static_cast<int>(state.range(1));
  const Place& place = PlaceOf(kind, children, state.range(2) != 0);
  Door door = OpenDoor(kind, place);
  const records::Moment in{kToday, 8 * 60}, out{kToday, 9 * 60};
  // Each door its own children, a different one each time.
  const auto doors = static_cast<std::size_t>(state.threads());
  const auto own = static_cast<std::size_t>(state.thread_index());
  const std::size_t turns = place.names.size() / doors;
  std::size_t turn = 0;
  double seconds = 0;
  for (auto _ : state) {
    const std::string& name = place.names[own + doors * (turn++ % turns)];
    const auto start = std::chrono::steady_clock::now();
    auto visit = records::SignIn(door.attendance(), name, in, "PARENT", false);
    if (!visit || !records::SignOut(door.attendance(), visit->id, out, "PARENT", false)) {
      state.SkipWithError(visit ? "not signed out" : visit.message().c_str());
      break;
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  // What a door waits for a sign-in and its sign-out, averaged over the doors.
  state.counters["door_ms"] = benchmark::Counter(
      1000 * seconds / static_cast<double>(std::max<std::int64_t>(1, state.iterations())),
      benchmark::Counter::kAvgThreads);
}

void Cases(benchmark::internal::Benchmark* b) {
  for (const int kind : {kFolder, kDatabase})
    for (const int children : {255, 10000})
      for (const int year : {0, 1}) b->Args({kind, children, year});
}

// What the disk gives the folder's doors: a record appended to one file and flushed, twice
// (a sign-in and a sign-out), with nothing read or decided; each thread its own descriptor.
void AppendAndFlush(benchmark::State& state) {
  static const bench::TempFolder folder("brelo-append-");
  const fs::path path = folder.path() / records::kAttendanceFileName;
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    state.SkipWithError("cannot open the file");
    return;
  }
  const records::AttendanceBytes record{};
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (int change = 0; change < 2; ++change)
      if (::write(fd, record.data(), record.size()) != static_cast<ssize_t>(record.size()) ||
          ::fsync(fd) != 0) {
        state.SkipWithError("cannot append");
        break;
      }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  ::close(fd);
  state.counters["door_ms"] = benchmark::Counter(
      1000 * seconds / static_cast<double>(std::max<std::int64_t>(1, state.iterations())),
      benchmark::Counter::kAvgThreads);
}

BENCHMARK(AppendAndFlush)->UseRealTime()->Threads(1)->Threads(4);
BENCHMARK(SignInAndOut)->Apply(Cases)->ArgNames({"db", "children", "year"})->UseRealTime();
BENCHMARK(SignInAndOut)
    ->Apply(Cases)
    ->ArgNames({"db", "children", "year"})
    ->UseRealTime()
    ->Threads(4);

}  // namespace

BENCHMARK_MAIN();
