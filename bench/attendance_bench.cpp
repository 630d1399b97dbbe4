// The door's two steps and the office's rename with a year's attendance of 100 children
// (about 25,000 visits) on file, beside the same with an empty file: opening the sign-in list
// (reading the visits and making its lines), recording a sign-in (with its sign-out, so that
// every run starts from the same state), and renaming a child (its 250 visits, and back).
// The goal compares each at 25,000 visits with the same at 0.
// A door copy keeps its reading: the first opening of a run reads back from the file's end
// to the last index and from there on (FirstOpeningOfTheList; a file written before
// indexes is read whole); each later one reads only what was appended since.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "attendance/door_lines.h"
#include "bench/bench_roster.h"
#include "records/attendance_file.h"
#include "records/attendance_index.h"

namespace {

constexpr int kChildren = 100;
const platform::CalendarDate kToday{1997, 12, 22};

std::string Name(int k) {
  return "CHILD NUMBER " + std::to_string(1000 + k);
}

class DoorBench {
 public:
  // The visits of the days before today, oldest first, each child once a day, each visit
  // its sign-in and its sign-out record; `indexed`: each day led by the index its first
  // change writes, as the door leaves the file.
  DoorBench(int visits, bool indexed) {
    std::string bytes;
    const auto append = [&](const records::AttendanceBytes& r) {
      bytes.append(reinterpret_cast<const char*>(r.data()), r.size());
    };
    const auto next = [&] {
      return static_cast<std::uint32_t>(bytes.size() / records::kAttendanceRecordSize);
    };
    const int days = (visits + kChildren - 1) / kChildren;
    for (int k = 0; k < visits; ++k) {
      const auto day = records::DateOfDayNumber(records::DayNumber(kToday) - days + k / kChildren);
      if (indexed && k % kChildren == 0) append(records::IndexRecordOf({day, next(), {}}));
      records::Visit v;
      v.childName = Name(k % kChildren);
      v.in = {day, 8 * 60 + k % 60};
      v.broughtBy = "PARENT OF " + v.childName;
      const std::uint32_t id = next();
      append(records::AttendanceRecordOf(v, id));
      v.out = records::Moment{day, 16 * 60 + k % 45};
      v.collectedBy = v.broughtBy;
      append(records::AttendanceRecordOf(v, id));
    }
    std::ofstream(dir_.path() / records::kAttendanceFileName, std::ios::binary) << bytes;
    for (int k = 0; k < kChildren; ++k) {
      records::ChildRecord child = records::ChildRecord::NewChild();
      child.setPadded(records::child::childName, Name(k));
      roster_.addRecord(child);
    }
    roster_.sort(records::Roster::kNameKey, true);
  }
  const std::filesystem::path& dir() const { return dir_.path(); }
  records::Roster& roster() { return roster_; }

 private:
  bench::TempFolder dir_{"brelo-door-"};
  records::Roster roster_;
};

std::size_t OpenList(records::AttendanceStore& store, records::Roster& roster) {
  const auto recent = store.recent(kToday);
  if (!recent) return 0;
  return attendance::DoorLines(roster, *recent, kToday).size();
}

void OpeningTheSignInList(benchmark::State& state) {
  DoorBench bench(static_cast<int>(state.range(0)), true);
  records::AttendanceFile store(bench.dir());
  OpenList(store, bench.roster());
  for (auto _ : state) {
    if (OpenList(store, bench.roster()) != kChildren) state.SkipWithError("no list");
  }
}

void RecordingASignIn(benchmark::State& state) {
  DoorBench bench(static_cast<int>(state.range(0)), true);
  records::AttendanceFile store(bench.dir());
  OpenList(store, bench.roster());
  const records::Moment in{kToday, 8 * 60}, out{kToday, 9 * 60};
  for (auto _ : state) {
    auto visit = records::SignIn(store, Name(7), in, "PARENT", false);
    if (!visit || !records::SignOut(store, visit->id, out, "PARENT", false))
      state.SkipWithError("not recorded");
  }
}

void FirstOpeningOfTheList(benchmark::State& state) {
  DoorBench bench(static_cast<int>(state.range(0)), state.range(1) != 0);
  for (auto _ : state) {
    records::AttendanceFile store(bench.dir());
    if (OpenList(store, bench.roster()) != kChildren) state.SkipWithError("no list");
  }
}

void RenamingAChild(benchmark::State& state) {
  DoorBench bench(static_cast<int>(state.range(0)), true);
  records::AttendanceFile store(bench.dir());
  for (auto _ : state) {
    const auto there = records::RenameVisits(store, Name(7), "RENAMED CHILD");
    const auto back = records::RenameVisits(store, "RENAMED CHILD", Name(7));
    if (!there || !back || *there != *back) state.SkipWithError("not renamed");
  }
}

BENCHMARK(OpeningTheSignInList)->Arg(0)->Arg(25000);
BENCHMARK(RecordingASignIn)->Arg(0)->Arg(25000);
BENCHMARK(RenamingAChild)->Arg(0)->Arg(25000);
// Second argument 1: the file as the door writes it; 0: one written before indexes.
BENCHMARK(FirstOpeningOfTheList)->Args({0, 1})->Args({25000, 1})->Args({25000, 0});

}  // namespace
