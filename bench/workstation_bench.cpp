// Workstations on one database: 1, 4, 16 and 64 processes, each a workstation recording
// invoices on random children of a 10,000-child database for a few seconds, as F10 on the
// invoice does: the child opened fresh, its payment entry, balance and paid-to-date written
// by the invoice's own code, the store's save against the version opened. A save refused because
// another workstation changed the child meanwhile is counted and the invoice opened again.
// Reported: invoices a second, the p50 and p99 time from F10 to the commit, the refusals,
// and the database checked at the end against what the workstations were told: each stored
// invoice's payment (its amount is its mark) there exactly once, no refused one (lost and
// doubled must be 0). Beside it the folder's invoice at the same size: the same entry, then
// the rewrite of the whole child file. Goals: p99 under 20 ms at 16 workstations, and under
// 50 ms at 64 beside pgbench's simple update (pgbench 1). And a workstation's next command
// after another's change (CommandAfterAChangeElsewhere): at 10,000 children at most twice the
// time at 255. The server flushes its commits to the disk. Run on a release build.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_roster.h"
#include "bench/private_pg_server.h"
#include "billing/invoice.h"
#include "kit/headless.h"
#include "platform/null_printer.h"
#include "records/payment_entry.h"
#include "services/app_state.h"
#include "services/store_keeper.h"
#include "store/pg_store.h"
#include "store/store_messages.h"

namespace {

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

constexpr int kChildren = 10000;
constexpr auto kRunTime = std::chrono::seconds(5);
// A payment's amount in cents names the workstation and its invoice: workstation w's n-th
// invoice pays (w * kMarksPerWorkstation + n) cents.
constexpr std::int64_t kMarksPerWorkstation = 1000000;

std::vector<records::ChildRecord> WeeklyChildren(int count = kChildren) {
  std::vector<records::ChildRecord> children = bench::RandomChildren(count);
  for (records::ChildRecord& child : children) {
    child.setCut(records::child::ratePer, "WEEKLY");
    child.setRateAmount(85);
  }
  return children;
}

// The shared state the folder's invoice runs on, without a terminal or a printer.
struct FolderDesk {
  explicit FolderDesk(const fs::path& dir)
      : ui(backend), state(ui, clock, dir, std::make_unique<platform::NullPrinter>()) {}
  kit::HeadlessBackend backend;
  kit::Ui ui;
  platform::SystemClock clock;
  services::AppState state;
};

// The form's figures at F10 for a weekly child: Amount Due the rate, Past Due the balance,
// Total and Balance Owed worked out as the form's key hook does, Amount Paid `cents`.
billing::InvoiceValues FiguresAtF10(const records::ChildRecord& child, std::int64_t cents) {
  billing::InvoiceValues values;
  values.amountDue = billing::AmountFieldText(billing::RateOf(child));
  values.amountPastDue = billing::AmountFieldText(child.balanceOwed());
  values.total = billing::AmountFieldText(billing::ReadAmount(values.amountDue) +
                                          billing::ReadAmount(values.amountPastDue));
  values.amountPaid = std::to_string(cents / 100) + "." + std::to_string(cents % 100 / 10) +
                      std::to_string(cents % 10);
  values.balanceOwed = billing::AmountFieldText(billing::ReadAmount(values.total) -
                                                billing::ReadAmount(values.amountPaid));
  values.periodFrom = "12011996";
  values.periodThrough = "12071996";
  return values;
}

struct Stored {
  std::int64_t key;
  std::int64_t cents;
};

// What one workstation did, written to a file by its process and read by the benchmark.
struct Tally {
  std::vector<Stored> stored;
  std::vector<double> seconds;        // F10 to commit, of each stored invoice
  int refused = 0;                    // saves refused: the child changed meanwhile
  int full = 0;                       // children found with every payment slot used
  std::vector<std::string> failures;  // anything but a refusal

  void write(const fs::path& file) const {
    std::ofstream out(file);
    out << stored.size() << ' ' << refused << ' ' << full << ' ' << failures.size() << '\n';
    for (std::size_t i = 0; i < stored.size(); ++i)
      out << stored[i].key << ' ' << stored[i].cents << ' ' << seconds[i] << '\n';
    for (const std::string& failure : failures) out << failure << '\n';
  }

  void add(const fs::path& file) {
    std::ifstream in(file);
    std::size_t storedCount = 0, failureCount = 0;
    int refusedCount = 0, fullCount = 0;
    if (!(in >> storedCount >> refusedCount >> fullCount >> failureCount))
      throw std::runtime_error("a workstation left no tally");
    for (std::size_t i = 0; i < storedCount; ++i) {
      Stored s{};
      double t = 0;
      in >> s.key >> s.cents >> t;
      stored.push_back(s);
      seconds.push_back(t);
    }
    refused += refusedCount;
    full += fullCount;
    std::string line;
    std::getline(in, line);
    for (std::size_t i = 0; i < failureCount && std::getline(in, line); ++i)
      failures.push_back(line);
    if (!in) throw std::runtime_error("a workstation's tally is cut short");
  }
};

// The child as it is now in the database, as a command reads the children another
// workstation changed.
platform::Outcome<store::StoredChild> OpenFresh(store::DataStore& store, std::int64_t key) {
  const std::int64_t keys[] = {key};
  auto children = store.children(store::Shelf::Roster, keys);
  if (!children) return children.failure();
  if (children->size() != 1) return platform::Failure{"the child is gone"};
  return children->front();
}

// One workstation's process: connects, says it is ready, waits for the start, then records
// invoices until the run time is over.
Tally RunWorkstation(const std::string& conninfo, const std::vector<std::int64_t>& keys, int number,
                     int ready, int start) {
  Tally tally;
  auto store = store::PgStore::Open(conninfo);
  if (!store) {
    tally.failures.push_back(store.message());
    return tally;
  }
  const platform::SystemClock clock;
  std::mt19937_64 random(static_cast<unsigned>(number) * 7919u + 1);
  const std::string refusal = store::ChangedElsewhereMessage(store::Change::Invoice);
  char byte = 1;
  const bool told = ::write(ready, &byte, 1) == 1;
  ::close(ready);  // the benchmark starts the run once every workstation has closed it
  if (!told || ::read(start, &byte, 1) != 0) return tally;
  const auto end = SteadyClock::now() + kRunTime;
  std::int64_t mark = static_cast<std::int64_t>(number) * kMarksPerWorkstation;
  while (SteadyClock::now() < end && tally.failures.empty()) {
    const std::int64_t key = keys[random() % keys.size()];
    auto opened = OpenFresh(*store, key);
    if (!opened) {
      tally.failures.push_back(opened.message());
      break;
    }
    if (!billing::HasRoomForPayment(opened->record)) {
      ++tally.full;
      continue;
    }
    const std::int64_t cents = ++mark;
    const auto f10 = SteadyClock::now();
    const records::ChildRecord changed =
        billing::WithPayment(opened->record, FiguresAtF10(opened->record, cents), clock.now());
    auto saved = store->saveChild(*opened, changed, store::Change::Invoice);
    const double seconds = std::chrono::duration<double>(SteadyClock::now() - f10).count();
    if (saved) {
      tally.stored.push_back({key, cents});
      tally.seconds.push_back(seconds);
    } else if (saved.message() == refusal) {
      ++tally.refused;  // its mark is never used again, so it must not be on file
    } else {
      tally.failures.push_back(saved.message());
    }
  }
  return tally;
}

// The payments the database holds, by mark, with the child of each.
std::multimap<std::int64_t, std::int64_t> PaymentsOnFile(store::PgStore& store) {
  auto children = store.children(store::Shelf::Roster);
  if (!children) throw std::runtime_error(children.message());
  std::multimap<std::int64_t, std::int64_t> payments;
  for (const store::StoredChild& child : *children) {
    for (int k = 1; k <= child.record.paymentCount(); ++k) {
      const records::PaymentEntry entry = records::ReadPaymentEntry(child.record.slot(k), k);
      payments.emplace(std::llround(entry.amountPaid * 100), child.key);
    }
  }
  return payments;
}

// Lost: a stored invoice whose payment is not on its child. Doubled: a payment on file once
// too often, a refused invoice's payment, or one no workstation recorded.
struct Check {
  std::int64_t lost = 0;
  std::int64_t doubled = 0;
};

Check CheckPayments(const Tally& all, const std::multimap<std::int64_t, std::int64_t>& onFile) {
  Check check;
  std::set<std::int64_t> recorded;
  for (const Stored& s : all.stored) {
    recorded.insert(s.cents);
    const auto [first, last] = onFile.equal_range(s.cents);
    const auto times = std::distance(first, last);
    if (times == 0 || first->second != s.key) ++check.lost;
    check.doubled += std::max<std::int64_t>(0, times - 1);
  }
  for (const auto& [cents, key] : onFile)
    if (!recorded.contains(cents)) ++check.doubled;
  return check;
}

double Percentile(std::vector<double> seconds, double fraction) {
  if (seconds.empty()) return 0;
  std::sort(seconds.begin(), seconds.end());
  const auto rank = static_cast<std::size_t>(std::ceil(fraction * seconds.size()));
  return seconds[std::clamp<std::size_t>(rank, 1, seconds.size()) - 1];
}

void ReportTimes(benchmark::State& state, const std::vector<double>& seconds, double runSeconds) {
  state.counters["invoices_per_s"] = static_cast<double>(seconds.size()) / runSeconds;
  state.counters["p50_ms"] = 1000 * Percentile(seconds, 0.50);
  state.counters["p99_ms"] = 1000 * Percentile(seconds, 0.99);
}

// pgbench's simple update on a database of its own on the same server, four clients for
// `seconds`, started in the background: the other work a day care's server may be doing.
pid_t StartPgbench(const bench::PrivatePgServer& server, int seconds) {
  const std::string conninfo = server.makeDatabase("pgbench");
  bench::RunQuietly({"/usr/bin/pgbench", "-i", "-q", "-s", "10", conninfo});
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("cannot start pgbench");
  if (pid == 0) {
    const int devNull = ::open("/dev/null", O_WRONLY);
    if (devNull >= 0) ::dup2(devNull, STDOUT_FILENO);
    const std::string time = std::to_string(seconds);
    ::execl("/usr/bin/pgbench", "pgbench", "-N", "-n", "-c", "4", "-j", "2", "-T", time.c_str(),
            conninfo.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

void WorkstationsOnOneDatabase(benchmark::State& state, const bench::PrivatePgServer& server) {
  const int workstations = static_cast<int>(state.range(0));
  const bool besidePgbench = state.range(1) != 0;
  const bench::TempFolder folder("brelo-workstations-");
  const std::string conninfo = server.makeDatabase("workstations");
  auto store = store::PgStore::Open(conninfo);
  if (!store) throw std::runtime_error(store.message());
  store::StoreContents contents;
  contents.children = WeeklyChildren();
  if (auto filled = store->replaceContents(contents); !filled)
    throw std::runtime_error(filled.message());
  auto children = store->children(store::Shelf::Roster);
  if (!children) throw std::runtime_error(children.message());
  std::vector<std::int64_t> keys;
  for (const store::StoredChild& child : *children) keys.push_back(child.key);

  for (auto _ : state) {
    int ready[2], start[2];
    if (::pipe(ready) != 0 || ::pipe(start) != 0) throw std::runtime_error("no pipe");
    std::vector<pid_t> processes;
    for (int w = 0; w < workstations; ++w) {
      const pid_t pid = ::fork();
      if (pid < 0) throw std::runtime_error("cannot fork a workstation");
      if (pid == 0) {
        ::close(ready[0]);
        ::close(start[1]);
        RunWorkstation(conninfo, keys, w, ready[1], start[0])
            .write(folder.path() / ("tally-" + std::to_string(w)));
        _exit(0);  // leaves the benchmark's own connection alone
      }
      processes.push_back(pid);
    }
    ::close(ready[1]);
    ::close(start[0]);
    for (char byte; ::read(ready[0], &byte, 1) == 1;) {
    }  // every workstation has connected (or given up) once the last writer is closed
    ::close(ready[0]);
    const pid_t pgbench =
        besidePgbench ? StartPgbench(server, static_cast<int>(kRunTime.count()) + 1) : -1;
    const auto began = SteadyClock::now();
    ::close(start[1]);
    for (const pid_t pid : processes) ::waitpid(pid, nullptr, 0);
    const double runSeconds = std::chrono::duration<double>(SteadyClock::now() - began).count();
    if (pgbench > 0) ::waitpid(pgbench, nullptr, 0);
    state.SetIterationTime(runSeconds);

    Tally all;
    for (int w = 0; w < workstations; ++w) all.add(folder.path() / ("tally-" + std::to_string(w)));
    if (!all.failures.empty()) state.SkipWithError(all.failures.front().c_str());
    const Check check = CheckPayments(all, PaymentsOnFile(*store));
    ReportTimes(state, all.seconds, std::chrono::duration<double>(kRunTime).count());
    state.counters["refused"] = all.refused;
    state.counters["full"] = all.full;
    state.counters["lost"] = static_cast<double>(check.lost);
    state.counters["doubled"] = static_cast<double>(check.doubled);
  }
}

// A workstation's next command after another workstation's invoice: what its keeper reads
// before the command (the children changed since its last reading), at 255 and 10,000
// children. Goal: at 10,000 at most twice the time at 255.
void CommandAfterAChangeElsewhere(benchmark::State& state, const bench::PrivatePgServer& server) {
  const int children = static_cast<int>(state.range(0));
  const std::string conninfo = server.makeDatabase("command_" + std::to_string(children));
  auto other = store::PgStore::Open(conninfo);
  if (!other) throw std::runtime_error(other.message());
  store::StoreContents contents;
  contents.children = WeeklyChildren(children);
  if (auto filled = other->replaceContents(contents); !filled)
    throw std::runtime_error(filled.message());
  // The statistics the server's autovacuum keeps of a table in use.
  if (!other->connection().runScript("ANALYZE child").ok()) throw std::runtime_error("ANALYZE");
  auto listed = other->children(store::Shelf::Roster);
  if (!listed) throw std::runtime_error(listed.message());
  std::vector<std::int64_t> keys;
  for (const store::StoredChild& child : *listed) keys.push_back(child.key);

  const bench::TempFolder folder("brelo-command-");
  FolderDesk desk(folder.path());
  auto session = store::PgStore::Open(conninfo);
  if (!session) throw std::runtime_error(session.message());
  desk.state.keeper = std::make_unique<services::StoreKeeper>(
      std::make_unique<store::PgStore>(std::move(*session)), desk.ui);
  if (!desk.state.keeper->refresh(desk.state)) throw std::runtime_error("no first reading");
  std::mt19937 random(1);
  int turn = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto opened = OpenFresh(*other, keys[random() % keys.size()]);
    records::ChildRecord changed = opened ? opened->record : records::ChildRecord{};
    changed.setCut(records::child::room, "ROOM " + std::to_string(++turn % 100));
    if (!opened || !other->saveChild(*opened, changed, store::Change::Edit)) {
      state.SkipWithError("the other workstation's change failed");
      break;
    }
    state.ResumeTiming();
    if (!desk.state.keeper->refresh(desk.state)) {
      state.SkipWithError("the reading failed");
      break;
    }
  }
}

// The folder's invoice at the same size: the entry written by the invoice's code into the
// roster of 10,000 children, then kept as F10 keeps it (the whole child file rewritten).
void InvoiceOnTheFolder(benchmark::State& state) {
  const bench::TempFolder folder("brelo-workstations-");
  {
    std::ofstream file(folder.path() / "BRELOINF.400", std::ios::binary);
    for (const records::ChildRecord& child : WeeklyChildren())
      file.write(reinterpret_cast<const char*>(child.bytes().data()),
                 static_cast<std::streamsize>(child.bytes().size()));
    if (!file.flush()) throw std::runtime_error("cannot write the child file");
  }
  FolderDesk desk(folder.path());
  services::AppState& app = desk.state;
  if (!app.keeper->refresh(app)) throw std::runtime_error("the children cannot be read");
  std::mt19937 random(1);
  std::vector<double> seconds;
  std::int64_t cents = 0;
  for (auto _ : state) {
    const auto began = SteadyClock::now();
    while (SteadyClock::now() - began < kRunTime) {
      app.roster.goTo(1 + random() % app.roster.count());
      app.roster.fetchCurrent(app.currentChild);
      if (!billing::HasRoomForPayment(app.currentChild)) continue;
      const auto f10 = SteadyClock::now();
      billing::RecordPayment(app, FiguresAtF10(app.currentChild, ++cents));
      if (!app.keeper->storePayment(app)) {
        state.SkipWithError("the child file was not saved");
        break;
      }
      seconds.push_back(std::chrono::duration<double>(SteadyClock::now() - f10).count());
    }
    state.SetIterationTime(std::chrono::duration<double>(SteadyClock::now() - began).count());
  }
  ReportTimes(state, seconds, std::chrono::duration<double>(kRunTime).count());
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const bench::PrivatePgServer server;
  benchmark::RegisterBenchmark(
      "WorkstationsOnOneDatabase",
      [&server](benchmark::State& state) { WorkstationsOnOneDatabase(state, server); })
      ->Args({1, 0})
      ->Args({4, 0})
      ->Args({16, 0})
      ->Args({64, 0})
      ->Args({64, 1})
      ->ArgNames({"workstations", "pgbench"})
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kSecond);
  benchmark::RegisterBenchmark(
      "CommandAfterAChangeElsewhere",
      [&server](benchmark::State& state) { CommandAfterAChangeElsewhere(state, server); })
      ->Arg(255)
      ->Arg(10000)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("InvoiceOnTheFolder", InvoiceOnTheFolder)
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kSecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
