// xfer4 db copy-in of a folder beside psql's \copy of the same rows, each a whole process on
// a server of the benchmark's own (commits flushed to the disk): the folder holds `children`
// children with 20 payments each, a provider and a notes record, and 20 days of attendance
// for every child (a sign-in and a sign-out a visit, each day led by its index record). The
// anchor's rows are the ones copy-in stored, copied out by psql once. Counters: xfer_ms,
// psql_ms and x_psql (xfer4's time over psql's; goal at most 2), rows (of every table).
// Run on a release build.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <memory>

#include "bench/bench_roster.h"
#include "bench/private_pg_server.h"
#include "records/attendance_index.h"
#include "records/attendance_record.h"
#include "records/byte_record.h"
#include "store/folder_store.h"

namespace {

constexpr int kPayments = 20;
constexpr int kDays = 20;
constexpr const char* kTables[] = {"child",    "payment",       "payment_history",
                                   "provider", "invoice_notes", "attendance"};

store::StoreContents FolderContents(int children) {
  store::StoreContents contents;
  contents.children = bench::RandomChildren(children);
  for (records::ChildRecord& child : contents.children) {
    namespace pe = records::payment;
    for (int k = 1; k <= kPayments; ++k) {
      const auto slot = child.slot(k);
      records::StoreCut(slot, pe::entryDate, "Mar " + std::to_string(k) + ", 1996");
      records::StoreCut(slot, pe::periodFrom, "03011996");
      records::StoreCut(slot, pe::periodThrough, "03071996");
      for (std::size_t d = 0; d < records::kWeekdays; ++d)
        records::StoreSingle(slot, pe::hours + 4 * d, 8);
      records::StoreReal48(slot, pe::amountPaid, 85.5L);
    }
    child.setPaymentCount(kPayments);
  }
  contents.providers.resize(1);
  contents.notes.resize(1);
  std::uint32_t next = 0;
  const auto append = [&](const records::AttendanceBytes& record) {
    contents.attendance.push_back(record);
    return next++;
  };
  for (int day = 1; day <= kDays; ++day) {
    const platform::CalendarDate date{1997, 3, day};
    append(records::IndexRecordOf({date, next, {}}));
    std::vector<records::Visit> visits;
    for (const records::ChildRecord& child : contents.children) {
      records::Visit visit;
      const std::string name = child.get(records::child::childName);
      visit.childName = name.substr(0, name.find_last_not_of(' ') + 1);
      visit.in = {date, 8 * 60};
      visit.broughtBy = "MOTHER";
      visit.id = append(records::AttendanceRecordOf(visit, next));
      visits.push_back(visit);
    }
    for (records::Visit& visit : visits) {
      visit.out = records::Moment{date, 16 * 60 + 30};
      visit.collectedBy = "FATHER";
      append(records::AttendanceRecordOf(visit, visit.id));
    }
  }
  return contents;
}

// Runs the program with these words, its output dropped; the seconds it took.
double Timed(const std::vector<std::string>& words) {
  const auto start = std::chrono::steady_clock::now();
  bench::RunQuietly(words);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

bench::PrivatePgServer& Server() {
  static bench::PrivatePgServer server;
  return server;
}

void Clear(const std::string& conninfo) {
  auto connection = store::PgConnection::Open(conninfo);
  if (!connection) throw std::runtime_error(connection.message());
  const auto cleared = connection->runScript(
      "TRUNCATE child, payment, payment_history, provider, invoice_notes, attendance; "
      "CHECKPOINT");
  if (!cleared.ok()) throw std::runtime_error(cleared.failure.message);
}

void CopyIn(benchmark::State& state) {
  const int children = static_cast<int>(state.range(0));
  const bench::TempFolder folder("brelo-copy-in-bench-");
  const store::StoreContents contents = FolderContents(children);
  if (auto written = store::FolderStore(folder.path()).replaceContents(contents); !written)
    throw std::runtime_error(written.message());
  const std::string conninfo = Server().makeDatabase("copy_in_" + std::to_string(children));
  const std::vector<std::string> copyIn{
      XFER4_PROGRAM, "-C", folder.path().string(), "db", "copy-in", "--database", conninfo};
  // The anchor: psql loads, in one transaction, the rows copy-in stored, as psql wrote them.
  bench::RunQuietly(copyIn);
  std::vector<std::string> load{"/usr/bin/psql", "-X", "-q", "-1", "-d", conninfo};
  for (const char* table : kTables) {
    const std::string file = (folder.path() / (std::string(table) + ".copy")).string();
    bench::RunQuietly({"/usr/bin/psql", "-X", "-q", "-d", conninfo, "-c",
                       "\\copy " + std::string(table) + " TO '" + file + "'"});
    load.insert(load.end(), {"-c", "\\copy " + std::string(table) + " FROM '" + file + "'"});
  }
  double xfer = 0, psql = 0;
  int runs = 0;
  for (auto _ : state) {
    Clear(conninfo);
    const double seconds = Timed(copyIn);
    Clear(conninfo);
    psql += Timed(load);
    xfer += seconds;
    ++runs;
    state.SetIterationTime(seconds);
  }
  state.counters["xfer_ms"] = 1000 * xfer / runs;
  state.counters["psql_ms"] = 1000 * psql / runs;
  state.counters["x_psql"] = xfer / psql;
  state.counters["rows"] =
      static_cast<double>(2 * children + children * kPayments + 2 + contents.attendance.size());
}

BENCHMARK(CopyIn)
    ->Arg(255)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
