// The family accounts with ten years of weekly entries for 1,000 families (each week a
// charge for each family's child and the family's payment, about a million entries) beside
// the same with none: receiving a payment as the office does (the ledger kept open, the
// receipt number and the balance after it worked out under the lock, the entry appended and
// flushed), and showing one account (its entries with the running balance). The goal
// compares each at ten years with the same on an empty ledger.
#include <benchmark/benchmark.h>

#include <fstream>
#include <stdexcept>
#include <string>

#include "bench/bench_roster.h"
#include "bench/private_pg_server.h"
#include "ledger/balance.h"
#include "records/data_files.h"
#include "records/ledger_file.h"
#include "records/ledger_record.h"
#include "store/pg_ledger.h"
#include "store/pg_transaction.h"

namespace {

constexpr int kFamilies = 1000;

std::string Family(int k) {
  return "FAMILY " + std::to_string(1000 + k);
}

std::string Child(int k) {
  return "CHILD OF FAMILY " + std::to_string(1000 + k);
}

class LedgerBench {
 public:
  explicit LedgerBench(int weeks) {
    for (int k = 0; k < kFamilies; ++k)
      families_.push_back(records::FamilyRecordOf({Family(k), {Child(k)}}));
    std::uint32_t number = 0, receipt = 0;
    for (int week = 0; week < weeks; ++week) {
      const int day = week * 7;
      const platform::CalendarDate date{1987 + day / 365, 1 + day % 365 / 31, 1 + day % 31 % 28};
      for (int k = 0; k < kFamilies; ++k) {
        ledger::Entry charge;
        charge.number = ++number;
        charge.date = date;
        charge.child = Child(k);
        charge.text = "Tuition";
        charge.amount = ledger::Money::Cents(12000);
        charge.madeAt = {date.year, date.month, date.day, 9, 0, 0};
        entries_.push_back(records::EntryRecordOf(charge));
        ledger::Entry payment = charge;
        payment.number = ++number;
        payment.kind = ledger::EntryKind::Payment;
        payment.child.clear();
        payment.account = Family(k);
        payment.method = ledger::Method::Cheque;
        payment.receipt = ++receipt;
        payment.amount = ledger::Money::Cents(-12000);
        entries_.push_back(records::EntryRecordOf(payment));
      }
    }
    Write(dir_.path() / records::kFamilyFileName, families_);
    Write(dir_.path() / records::kLedgerFileName, entries_);
  }
  const std::filesystem::path& dir() const { return dir_.path(); }
  // The same accounts in a new database of the benchmark's own server; its connection.
  store::PgConnection database(const std::string& name) const {
    static const bench::PrivatePgServer server;
    auto connection = store::PgConnection::Open(server.makeDatabase(name));
    if (!connection) throw std::runtime_error(connection.message());
    const auto put = store::InTransaction(*connection, store::Transaction::Change, [&] {
      return store::ReplaceLedgerRows(*connection, families_, entries_);
    });
    if (!put) throw std::runtime_error(put.message());
    return std::move(*connection);
  }

 private:
  template <typename Record>
  static void Write(const std::filesystem::path& path, const std::vector<Record>& records) {
    std::ofstream file(path, std::ios::binary);
    for (const Record& r : records)
      file.write(reinterpret_cast<const char*>(r.data()), static_cast<std::streamsize>(r.size()));
  }
  std::vector<records::FamilyBytes> families_;
  std::vector<records::EntryBytes> entries_;
  bench::TempFolder dir_{"brelo-ledger-"};
};

// A payment of the family in the middle decided as the office does: the receipt number and
// the balance after it.
records::LedgerStore::Decision Payment(const std::string& account, ledger::Money& balance) {
  return [&account, &balance](const ledger::Ledger& now) {
    ledger::Entry payment;
    payment.date = {1997, 3, 22};
    payment.kind = ledger::EntryKind::Payment;
    payment.account = account;
    payment.amount = ledger::Money::Cents(-100);
    payment.method = ledger::Method::Cash;
    payment.receipt = ledger::NextReceipt(now);
    balance = ledger::BalanceOf(ledger::EntriesOfAccount(now, account)) + payment.amount;
    return platform::Outcome<records::LedgerChange>(records::LedgerChange{{payment}, {}});
  };
}

void ReceivingAPayment(benchmark::State& state) {
  LedgerBench bench(static_cast<int>(state.range(0)));
  records::LedgerFile file(bench.dir());
  if (!file.read()) state.SkipWithError("cannot read the ledger");
  const std::string account = Family(kFamilies / 2);
  ledger::Money balance;
  const auto decide = Payment(account, balance);
  for (auto _ : state) {
    const auto made = file.change(decide);
    if (!made) state.SkipWithError(made.message().c_str());
    benchmark::DoNotOptimize(balance);
  }
}
BENCHMARK(ReceivingAPayment)->Arg(0)->Arg(520)->Unit(benchmark::kMillisecond);

// The same on a database (a year of weeks: its rows are inserted one by one), the workstation
// keeping its store open; each payment is a transaction committed to the disk.
void ReceivingAPaymentOnADatabase(benchmark::State& state) {
  const int weeks = static_cast<int>(state.range(0));
  store::PgConnection connection =
      LedgerBench(weeks).database("ledger_bench_" + std::to_string(weeks));
  store::PgLedger accounts(connection);
  if (!accounts.read()) state.SkipWithError("cannot read the ledger");
  const std::string account = Family(kFamilies / 2);
  ledger::Money balance;
  const auto decide = Payment(account, balance);
  for (auto _ : state) {
    const auto made = accounts.change(decide);
    if (!made) state.SkipWithError(made.message().c_str());
    benchmark::DoNotOptimize(balance);
  }
}
BENCHMARK(ReceivingAPaymentOnADatabase)->Arg(0)->Arg(52)->Unit(benchmark::kMillisecond);

void ShowingAnAccount(benchmark::State& state) {
  LedgerBench bench(static_cast<int>(state.range(0)));
  records::LedgerFile file(bench.dir());
  const auto ledger = file.read();
  if (!ledger) state.SkipWithError("cannot read the ledger");
  for (auto _ : state) {
    const auto entries = ledger::EntriesOfAccount(*ledger, Family(kFamilies / 2));
    benchmark::DoNotOptimize(ledger::RunningBalance(entries));
  }
}
BENCHMARK(ShowingAnAccount)->Arg(0)->Arg(520)->Unit(benchmark::kMillisecond);

}  // namespace
