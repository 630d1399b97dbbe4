#include "records/ledger_record.h"

#include <charconv>
#include <string>

namespace records {

namespace {

void StoreInt64(std::span<std::uint8_t> record, std::size_t offset, std::int64_t v) {
  const auto u = static_cast<std::uint64_t>(v);
  StoreUint32(record, offset, static_cast<std::uint32_t>(u));
  StoreUint32(record, offset + 4, static_cast<std::uint32_t>(u >> 32));
}

std::int64_t ReadInt64(std::span<const std::uint8_t> record, std::size_t offset) {
  const std::uint64_t u =
      ReadUint32(record, offset) | static_cast<std::uint64_t>(ReadUint32(record, offset + 4)) << 32;
  return static_cast<std::int64_t>(u);
}

std::string Digits(int value, int width) {
  std::string text = std::to_string(value);
  if (text.size() < static_cast<std::size_t>(width))
    text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
  return text;
}

std::string MomentText(const platform::DateTime& t) {
  return Digits(t.year, 4) + Digits(t.month, 2) + Digits(t.day, 2) + Digits(t.hour, 2) +
         Digits(t.minute, 2) + Digits(t.second, 2);
}

std::optional<platform::DateTime> MomentOfText(std::string_view text) {
  if (text.size() != 14) return std::nullopt;
  int parts[6];
  const int widths[6] = {4, 2, 2, 2, 2, 2};
  std::size_t at = 0;
  for (int k = 0; k < 6; ++k) {
    const char* begin = text.data() + at;
    const auto [stop, error] = std::from_chars(begin, begin + widths[k], parts[k]);
    if (error != std::errc() || stop != begin + widths[k]) return std::nullopt;
    at += static_cast<std::size_t>(widths[k]);
  }
  platform::DateTime t{parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]};
  if (!platform::IsRealDate({t.year, t.month, t.day}) || t.hour > 23 || t.minute > 59 ||
      t.second > 59)
    return std::nullopt;
  return t;
}

}  // namespace

EntryBytes EntryRecordOf(const ledger::Entry& e) {
  EntryBytes r{};
  StoreUint32(r, entry::number, e.number);
  StorePadded(r, entry::date, platform::DigitsText(e.date));
  r[entry::kind] = static_cast<std::uint8_t>(e.kind);
  r[entry::method] = static_cast<std::uint8_t>(e.method);
  StoreCut(r, entry::account, e.account);
  StoreCut(r, entry::child, e.child);
  StoreCut(r, entry::text, e.text);
  StoreInt64(r, entry::amount, e.amount.cents());
  StoreCut(r, entry::reference, e.reference);
  StoreUint32(r, entry::receipt, e.receipt);
  StoreUint32(r, entry::reverses, e.reverses);
  StoreCut(r, entry::workstation, e.workstation);
  StoreCut(r, entry::user, e.user);
  StorePadded(r, entry::madeAt, MomentText(e.madeAt));
  return r;
}

std::optional<ledger::Entry> EntryOfRecord(std::span<const std::uint8_t> r) {
  if (r.size() != kEntryRecordSize) return std::nullopt;
  ledger::Entry e;
  e.number = ReadUint32(r, entry::number);
  const auto date = platform::DigitsDate(StoredView(r, entry::date));
  const auto madeAt = MomentOfText(StoredView(r, entry::madeAt));
  const auto kind = r[entry::kind];
  const auto method = r[entry::method];
  if (e.number == 0 || !date || !madeAt || kind < 1 || kind > 4 || method > 4) return std::nullopt;
  e.date = *date;
  e.kind = static_cast<ledger::EntryKind>(kind);
  e.method = static_cast<ledger::Method>(method);
  e.account = StoredText(r, entry::account);
  e.child = StoredText(r, entry::child);
  e.text = StoredText(r, entry::text);
  e.amount = ledger::Money::Cents(ReadInt64(r, entry::amount));
  e.reference = StoredText(r, entry::reference);
  e.receipt = ReadUint32(r, entry::receipt);
  e.reverses = ReadUint32(r, entry::reverses);
  e.workstation = StoredText(r, entry::workstation);
  e.user = StoredText(r, entry::user);
  e.madeAt = *madeAt;
  if (e.amount > ledger::kLargestAmount || e.amount < -ledger::kLargestAmount) return std::nullopt;
  return e;
}

FamilyBytes FamilyRecordOf(const ledger::Family& f) {
  FamilyBytes r{};
  StoreCut(r, family::name, f.name);
  const std::size_t count = std::min(f.children.size(), kFamilyChildren);
  r[family::count] = static_cast<std::uint8_t>(count);
  for (std::size_t k = 0; k < kFamilyChildren; ++k)
    StoreCut(r, family::Child(k), k < count ? f.children[k] : std::string());
  return r;
}

std::optional<ledger::Family> FamilyOfRecord(std::span<const std::uint8_t> r) {
  if (r.size() != kFamilyRecordSize || r[family::count] > kFamilyChildren) return std::nullopt;
  ledger::Family f{StoredText(r, family::name), {}};
  if (f.name.empty()) return std::nullopt;
  for (std::size_t k = 0; k < r[family::count]; ++k)
    f.children.push_back(StoredText(r, family::Child(k)));
  return f;
}

}  // namespace records
