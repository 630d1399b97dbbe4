// A week's billing run of 1,000 children as xfer4 makes one on a folder: the visits of the
// period read from the attendance file, the run's inputs made from the records and the run
// worked out. The goal compares the run with a year of attendance on file against the same
// run with a month on file: its cost follows the children and the period, not the file's age.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_roster.h"
#include "ledger/bill_run.h"
#include "ledger/calendar_days.h"
#include "records/attendance_file.h"
#include "records/attendance_index.h"
#include "records/bill_run_inputs.h"
#include "records/child_names.h"
#include "records/real48.h"

namespace {

constexpr int kChildren = 1000;
// The week billed: Monday to Friday, its visits the last on file.
const platform::CalendarDate kFrom{1997, 12, 15}, kThrough{1997, 12, 19};

std::string Name(int k) {
  return "CHILD NUMBER " + std::to_string(1000 + k);
}

class RunBench {
 public:
  // Every child's visit of each weekday of the `days` days that end with the week billed,
  // each day led by the index the door writes with its first change.
  explicit RunBench(int days) {
    std::string bytes;
    const auto append = [&](const records::AttendanceBytes& r) {
      bytes.append(reinterpret_cast<const char*>(r.data()), r.size());
    };
    const auto next = [&] {
      return static_cast<std::uint32_t>(bytes.size() / records::kAttendanceRecordSize);
    };
    for (int d = days - 1; d >= 0; --d) {
      const auto day = ledger::DaysAfter(kThrough, -d);
      if (ledger::Weekday(day) > 4) continue;
      append(records::IndexRecordOf({day, next(), {}}));
      for (int k = 0; k < kChildren; ++k) {
        records::Visit v;
        v.childName = Name(k);
        v.in = {day, 8 * 60 + k % 60};
        v.out = records::Moment{day, 16 * 60 + k % 140};
        append(records::AttendanceRecordOf(v, next()));
      }
    }
    std::ofstream(dir_.path() / records::kAttendanceFileName, std::ios::binary) << bytes;
    for (int k = 0; k < kChildren; ++k) {
      records::ChildRecord child = records::ChildRecord::NewChild();
      child.setPadded(records::child::childName, Name(k));
      child.setRateAmount(records::RoundToReal48(k % 2 ? 3.25L : 120));
      child.setCut(records::child::ratePer, k % 2 ? "HOURLY" : "WEEKLY");
      roster_.push_back(child);
      if (k % 2) families_.push_back({"FAMILY " + std::to_string(k), {Name(k - 1), Name(k)}});
    }
    setup_.settings.blockFee = ledger::Money::Cents(500);
    setup_.settings.siblingDiscount = 1000;
  }

  // The run as xfer4 works it out, its attendance file opened afresh.
  ledger::BillRun run() const {
    records::AttendanceFile store(dir_.path());
    const auto first = ledger::DaysAfter(ledger::MondayOf(kFrom), -1);
    const auto visits = store.recent(first);
    ledger::RunInputs inputs;
    inputs.from = kFrom;
    inputs.through = kThrough;
    inputs.children = records::RunChildrenOf(roster_, families_, kFrom, kThrough);
    if (visits)
      inputs.visits = records::RunVisitsOf(*visits, inputs.children, kFrom, kThrough, kThrough);
    inputs.setup = setup_;
    return ledger::WorkOutRun(inputs, {});
  }

 private:
  bench::TempFolder dir_{"brelo-run-"};
  std::vector<records::ChildRecord> roster_;
  std::vector<ledger::Family> families_;
  ledger::BillingSetup setup_;
};

// Argument: the days of attendance on file.
void AWeeksRunOfAThousandChildren(benchmark::State& state) {
  const RunBench bench(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const ledger::BillRun run = bench.run();
    if (run.lines.size() < kChildren) state.SkipWithError("children not billed");
    benchmark::DoNotOptimize(run.total);
  }
}

BENCHMARK(AWeeksRunOfAThousandChildren)->Arg(31)->Arg(365)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
