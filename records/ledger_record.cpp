/*
 * Turns ledger entries, families and the billing setup into fixed-size records and back. An entry
 * takes one record, or two when it is billed: a flag in the first announces the detail record that
 * must follow and carry the same number. The writing functions give no failure, while the reading
 * ones check numbers, dates, kinds and amounts and return nothing for a record that does not hold.
 * EntriesOfRecords and BillingSetupOfRecords walk whole files on top of these, turning a refused
 * record into a message with its position.
 */
#include "records/ledger_record.h"

#include <charconv>
#include <string>

namespace records {

namespace {

// The low 32 bits go first and the high 32 bits four bytes later, so 2^32 + 5 is stored as 5 and
// then 1. Negative values keep their two's complement bits: -1 fills both halves with ones.
void StoreInt64(std::span<std::uint8_t> record, std::size_t offset, std::int64_t v) {
  const auto u = static_cast<std::uint64_t>(v);
  StoreUint32(record, offset, static_cast<std::uint32_t>(u));
  StoreUint32(record, offset + 4, static_cast<std::uint32_t>(u >> 32));
}

std::int64_t ReadInt64(std::span<const std::uint8_t> record, std::size_t offset) {
  // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
  const std::uint64_t u =
      ReadUint32(record, offset) | static_cast<std::uint64_t>(ReadUint32(record, offset + 4)) << 32;
  return static_cast<std::int64_t>(u);
}

// Pads with zeros on the left but does not shorten: 7 at width 2 gives "07", and 123 at width 2
// stays "123".
std::string Digits(int value, int width) {
  std::string text = std::to_string(value);
  if (text.size() < static_cast<std::size_t>(width))
    text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
  return text;
}

// Gives 14 digits for a four-digit year, the length MomentOfText asks for: 5 March 2024, 07:08:09
// becomes "20240305070809".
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
    // A part must fill its whole width: "7 " stops after one character and is refused instead of
    // being read as 7.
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

// Makes the entry's own record; the billed part is seen here just as a flag. The record starts as
// zeros, so bytes that no field covers are the same each time.
EntryBytes EntryRecordOf(const ledger::Entry& e) {
  EntryBytes r{};
  StoreUint32(r, entry::number, e.number);
  StorePadded(r, entry::date, platform::DigitsText(e.date));
  r[entry::kind] = static_cast<std::uint8_t>(e.kind);
  // Method and detail flag share one byte, so the flag's bit must stay clear of the method values
  // 0 to 4.
  r[entry::method] = static_cast<std::uint8_t>(static_cast<std::uint8_t>(e.method) |
                                               (e.billed ? entry::kDetailFollows : 0));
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

// Leaves `billed` unset even when the flag is there; EntriesOfRecords fills it from the next
// record.
std::optional<ledger::Entry> EntryOfRecord(std::span<const std::uint8_t> r) {
  if (r.size() != kEntryRecordSize) return std::nullopt;
  ledger::Entry e;
  e.number = ReadUint32(r, entry::number);
  const auto date = platform::DigitsDate(StoredView(r, entry::date));
  const auto madeAt = MomentOfText(StoredView(r, entry::madeAt));
  const auto kind = r[entry::kind];
  // The flag is taken off first, or a billed entry's method would fail the range check below.
  const auto method = r[entry::method] & ~entry::kDetailFollows;
  // Kind and method are checked as plain numbers before their casts, so no value outside the known
  // ones becomes an enum. Number 0 is refused as well, which rejects a record of zeros.
  if (e.number == 0 || !date || !madeAt || kind < 1 || kind > ledger::kLastEntryKind || method > 4)
    return std::nullopt;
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
  // The limit holds on both sides, as an entry's amount may be negative.
  if (e.amount > ledger::kLargestAmount || e.amount < -ledger::kLargestAmount) return std::nullopt;
  return e;
}

bool DetailFollows(std::span<const std::uint8_t> r) {
  return r.size() == kEntryRecordSize && (r[entry::method] & entry::kDetailFollows) != 0;
}

// Repeats the entry's number, which ties the detail to the record before it, and the tag that
// IsDetailRecord looks for.
EntryBytes DetailRecordOf(std::uint32_t number, const ledger::Billed& b) {
  EntryBytes r{};
  StoreUint32(r, detail::number, number);
  StorePadded(r, detail::from, platform::DigitsText(b.from));
  r[detail::kind] = detail::kDetailTag;
  r[detail::chargeKind] = static_cast<std::uint8_t>(b.kind);
  r[detail::flags] = static_cast<std::uint8_t>((b.typedOver ? detail::kTypedOver : 0) |
                                               (b.payerPart ? detail::kPayerPart : 0));
  StoreCut(r, detail::child, b.child);
  StorePadded(r, detail::through, platform::DigitsText(b.through));
  StoreInt64(r, detail::workedOut, b.workedOut.cents());
  return r;
}

bool IsDetailRecord(std::span<const std::uint8_t> r) {
  return r.size() == kEntryRecordSize && r[detail::kind] == detail::kDetailTag;
}

// `number` is that of the entry just before. A detail with another number belongs to some other
// entry and is refused, so a shifted or mixed-up file does not pair the wrong records.
std::optional<ledger::Billed> BilledOfRecord(std::span<const std::uint8_t> r,
                                             std::uint32_t number) {
  if (!IsDetailRecord(r) || ReadUint32(r, detail::number) != number) return std::nullopt;
  const auto from = platform::DigitsDate(StoredView(r, detail::from));
  const auto through = platform::DigitsDate(StoredView(r, detail::through));
  const auto kind = r[detail::chargeKind];
  const auto flags = r[detail::flags];
  // A flag bit other than the two known ones is refused, not ignored; a new flag has to be added
  // to this mask before it can be read back.
  if (!from || !through || kind < 1 || kind > 3 ||
      (flags & ~(detail::kTypedOver | detail::kPayerPart)) != 0)
    return std::nullopt;
  ledger::Billed b;
  b.kind = static_cast<ledger::ChargeKind>(kind);
  b.child = StoredText(r, detail::child);
  b.from = *from;
  b.through = *through;
  b.workedOut = ledger::Money::Cents(ReadInt64(r, detail::workedOut));
  b.typedOver = (flags & detail::kTypedOver) != 0;
  b.payerPart = (flags & detail::kPayerPart) != 0;
  if (b.workedOut > ledger::kLargestAmount || b.workedOut < -ledger::kLargestAmount)
    return std::nullopt;
  return b;
}

// The order matters: the reader expects the detail directly after its entry.
std::vector<EntryBytes> EntryRecordsOf(const ledger::Entry& entry) {
  std::vector<EntryBytes> records{EntryRecordOf(entry)};
  if (entry.billed) records.push_back(DetailRecordOf(entry.number, *entry.billed));
  return records;
}

// Walks the records in order, taking a billed entry and its detail as one step. `places` holds
// indexes within `bytes`, while `firstRecord` counts in damage messages alone. One bad record
// fails the whole reading.
platform::Outcome<ReadRecords> EntriesOfRecords(std::span<const std::uint8_t> bytes,
                                                std::uint64_t firstRecord) {
  ReadRecords read;
  const std::size_t whole = bytes.size() / kEntryRecordSize;
  read.entries.reserve(whole);
  read.places.reserve(whole);
  const auto record = [&](std::size_t k) {
    return bytes.subspan(k * kEntryRecordSize, kEntryRecordSize);
  };
  const auto damaged = [&](std::size_t k) {
    // Positions are given from 1: with firstRecord 5, a bad first record here is called record 6.
    return platform::Failure{"record " + std::to_string(firstRecord + k + 1) +
                             " is damaged: it holds no entry"};
  };
  for (std::size_t k = 0; k < whole; ++k) {
    auto entry = EntryOfRecord(record(k));
    if (!entry) return damaged(k);
    if (DetailFollows(record(k))) {
      // Neither the entry nor read.records is taken, so the caller sees the end of the file before
      // this record.
      if (k + 1 == whole) break;  // its detail not written yet: cut short
      entry->billed = BilledOfRecord(record(k + 1), entry->number);
      if (!entry->billed) return damaged(k + 1);
      // The entry's own index is stored, then k steps onto the detail so that the loop passes over
      // it. A plain entry followed by a billed one with its detail gives places 0 and 1 and a
      // record count of 3.
      read.places.push_back(k++);
    } else {
      read.places.push_back(k);
    }
    read.entries.push_back(std::move(*entry));
    read.records = k + 1;
  }
  return read;
}

FamilyBytes FamilyRecordOf(const ledger::Family& f) {
  FamilyBytes r{};
  StoreCut(r, family::name, f.name);
  // Children beyond kFamilyChildren are not stored, and the count is lowered to match.
  const std::size_t count = std::min(f.children.size(), kFamilyChildren);
  r[family::count] = static_cast<std::uint8_t>(count);
  for (std::size_t k = 0; k < kFamilyChildren; ++k)
    StoreCut(r, family::Child(k), k < count ? f.children[k] : std::string());
  return r;
}

// Reads as many children as the count says and ignores the remaining slots. The count is checked
// first because it decides how many slots are read from the record.
std::optional<ledger::Family> FamilyOfRecord(std::span<const std::uint8_t> r) {
  if (r.size() != kFamilyRecordSize || r[family::count] > kFamilyChildren) return std::nullopt;
  ledger::Family f{StoredText(r, family::name), {}};
  if (f.name.empty()) return std::nullopt;
  for (std::size_t k = 0; k < r[family::count]; ++k)
    f.children.push_back(StoredText(r, family::Child(k)));
  return f;
}

// Writes one settings record, then the payers, then the subsidies, the order BillingSetupOfRecords
// insists on. Even a setup without payers or subsidies gives one record.
std::vector<BillingBytes> BillingRecordsOf(const ledger::BillingSetup& setup) {
  std::vector<BillingBytes> records;
  BillingBytes r{};
  const ledger::BillingSettings& s = setup.settings;
  r[billing::type] = billing::kSettings;
  // A negative value turns into a very large unsigned one, which SettingsOfRecord refuses: -1 is
  // stored as 4294967295, well above 1439.
  StoreUint32(r, billing::closing, static_cast<std::uint32_t>(s.closing));
  StoreUint32(r, billing::grace, static_cast<std::uint32_t>(s.grace));
  StoreUint32(r, billing::block, static_cast<std::uint32_t>(s.block));
  StoreInt64(r, billing::blockFee, s.blockFee.cents());
  StoreUint32(r, billing::siblingDiscount, s.siblingDiscount);
  r[billing::weeklyWithoutVisits] = s.weeklyWithoutVisits ? 1 : 0;
  records.push_back(r);
  for (const ledger::Payer& payer : setup.payers) {
    BillingBytes p{};
    p[billing::type] = billing::kPayer;
    StoreCut(p, billing::payerName, payer.name);
    records.push_back(p);
  }
  for (const ledger::Subsidy& subsidy : setup.subsidies) {
    BillingBytes d{};
    d[billing::type] = billing::kSubsidy;
    StoreCut(d, billing::child, subsidy.child);
    StoreCut(d, billing::payer, subsidy.payer);
    d[billing::per] = static_cast<std::uint8_t>(subsidy.per);
    StoreInt64(d, billing::amount, subsidy.amount.cents());
    StoreUint32(d, billing::percent, subsidy.percent);
    StorePadded(d, billing::from, platform::DigitsText(subsidy.from));
    if (subsidy.through)
      StorePadded(d, billing::through, platform::DigitsText(*subsidy.through));
    else
      StoreCut(d, billing::through, "");
    records.push_back(d);
  }
  return records;
}

namespace {

std::optional<ledger::BillingSettings> SettingsOfRecord(std::span<const std::uint8_t> r) {
  ledger::BillingSettings s;
  const std::uint32_t closing = ReadUint32(r, billing::closing);
  const std::uint32_t grace = ReadUint32(r, billing::grace);
  const std::uint32_t block = ReadUint32(r, billing::block);
  const std::uint8_t weekly = r[billing::weeklyWithoutVisits];
  s.blockFee = ledger::Money::Cents(ReadInt64(r, billing::blockFee));
  s.siblingDiscount = ReadUint32(r, billing::siblingDiscount);
  // The limits are tested on the unsigned values, so the casts to int below cannot overflow.
  // Closing and grace go up to 1439, while block runs from 1 to 1440.
  if (closing >= 24 * 60 || grace >= 24 * 60 || block < 1 || block > 24 * 60 || weekly > 1 ||
      s.blockFee < ledger::Money() || s.blockFee > ledger::kLargestAmount ||
      s.siblingDiscount > 10000)
    return std::nullopt;
  s.closing = static_cast<int>(closing);
  s.grace = static_cast<int>(grace);
  s.block = static_cast<int>(block);
  s.weeklyWithoutVisits = weekly == 1;
  return s;
}

std::optional<ledger::Subsidy> SubsidyOfRecord(std::span<const std::uint8_t> r) {
  ledger::Subsidy d;
  d.child = StoredText(r, billing::child);
  d.payer = StoredText(r, billing::payer);
  const std::uint8_t per = r[billing::per];
  d.amount = ledger::Money::Cents(ReadInt64(r, billing::amount));
  d.percent = ReadUint32(r, billing::percent);
  const auto from = platform::DigitsDate(StoredView(r, billing::from));
  const std::string_view through = StoredView(r, billing::through);
  // An empty text means the subsidy has no last day; a text that is not a date leaves d.through
  // unset too, and the check below tells the two apart and refuses the second.
  if (!through.empty()) d.through = platform::DigitsDate(through);
  if (d.child.empty() || d.payer.empty() || per < 1 || per > 3 || !from ||
      (!through.empty() && !d.through) || d.amount < ledger::Money() ||
      d.amount > ledger::kLargestAmount || d.percent > 10000)
    return std::nullopt;
  d.per = static_cast<ledger::SubsidyPer>(per);
  d.from = *from;
  return d;
}

}  // namespace

// Empty input gives the default setup without an error. Otherwise the first bad record fails the
// whole setup, and nothing read before it is returned.
platform::Outcome<ledger::BillingSetup> BillingSetupOfRecords(std::span<const std::uint8_t> bytes) {
  if (bytes.size() % kBillingRecordSize != 0)
    return platform::Failure{"is damaged: it ends in a partial record"};
  ledger::BillingSetup setup;
  std::uint8_t last = 0;  // the type of the record before, which a record may not come before
  for (std::size_t k = 0; k < bytes.size() / kBillingRecordSize; ++k) {
    const auto r = bytes.subspan(k * kBillingRecordSize, kBillingRecordSize);
    const std::uint8_t type = r[billing::type];
    // The middle test ties the settings to the first place: record 0 must be settings and no later
    // one may be. Together with the comparison to `last`, this lets payers and subsidies repeat
    // but not go back to an earlier type.
    bool ok = type >= billing::kSettings && type <= billing::kSubsidy &&
              (k == 0) == (type == billing::kSettings) && type >= last;
    if (ok && type == billing::kSettings) {
      const auto settings = SettingsOfRecord(r);
      ok = settings.has_value();
      if (ok) setup.settings = *settings;
    } else if (ok && type == billing::kPayer) {
      std::string name = StoredText(r, billing::payerName);
      ok = !name.empty();
      // An empty name is added too, but the failure below then discards the whole setup.
      setup.payers.push_back({std::move(name)});
    } else if (ok) {
      auto subsidy = SubsidyOfRecord(r);
      ok = subsidy.has_value();
      if (ok) setup.subsidies.push_back(std::move(*subsidy));
    }
    if (!ok)
      return platform::Failure{"record " + std::to_string(k + 1) +
                               " is damaged: it holds no billing setting, payer or subsidy"};
    last = type;
  }
  return setup;
}

}  // namespace records
