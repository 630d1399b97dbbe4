// The family accounts with ten years of weekly entries for 1,000 families (each week a
// charge for each family's child and the family's payment, about a million entries) beside
// the same with none: receiving a payment as the office does (the ledger kept open, the
// receipt number and the balance after it worked out under the lock, the entry appended and
// flushed), and showing one account (its entries with the running balance). The goal
// compares each at ten years with the same on an empty ledger.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "bench/bench_roster.h"
#include "ledger/balance.h"
#include "records/data_files.h"
#include "records/ledger_file.h"
#include "records/ledger_record.h"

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
    std::string families, entries;
    for (int k = 0; k < kFamilies; ++k) {
      const records::FamilyBytes r = records::FamilyRecordOf({Family(k), {Child(k)}});
      families.append(r.begin(), r.end());
    }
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
        const records::EntryBytes c = records::EntryRecordOf(charge);
        entries.append(c.begin(), c.end());
        ledger::Entry payment = charge;
        payment.number = ++number;
        payment.kind = ledger::EntryKind::Payment;
        payment.child.clear();
        payment.account = Family(k);
        payment.method = ledger::Method::Cheque;
        payment.receipt = ++receipt;
        payment.amount = ledger::Money::Cents(-12000);
        const records::EntryBytes p = records::EntryRecordOf(payment);
        entries.append(p.begin(), p.end());
      }
    }
    std::ofstream(dir_.path() / records::kFamilyFileName, std::ios::binary) << families;
    std::ofstream(dir_.path() / records::kLedgerFileName, std::ios::binary) << entries;
  }
  const std::filesystem::path& dir() const { return dir_.path(); }

 private:
  bench::TempFolder dir_{"brelo-ledger-"};
};

void ReceivingAPayment(benchmark::State& state) {
  LedgerBench bench(static_cast<int>(state.range(0)));
  records::LedgerFile file(bench.dir());
  if (!file.read()) state.SkipWithError("cannot read the ledger");
  const std::string account = Family(kFamilies / 2);
  for (auto _ : state) {
    ledger::Money balance;
    const auto made = file.change([&](const ledger::Ledger& now) {
      ledger::Entry payment;
      payment.date = {1997, 3, 22};
      payment.kind = ledger::EntryKind::Payment;
      payment.account = account;
      payment.amount = ledger::Money::Cents(-100);
      payment.method = ledger::Method::Cash;
      payment.receipt = ledger::NextReceipt(now);
      balance = ledger::BalanceOf(ledger::EntriesOfAccount(now, account)) + payment.amount;
      return platform::Outcome<records::LedgerChange>(records::LedgerChange{{payment}, {}});
    });
    if (!made) state.SkipWithError(made.message().c_str());
    benchmark::DoNotOptimize(balance);
  }
}
BENCHMARK(ReceivingAPayment)->Arg(0)->Arg(520)->Unit(benchmark::kMillisecond);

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
