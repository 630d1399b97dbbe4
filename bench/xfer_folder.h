// What the xfer4 benchmark works on: a data folder of `children` children, each with the
// fields a day care fills in, a weekly or an hourly rate and 30 payments (20 entered in 1996,
// 10 in 1997), written through the record code as brelo4 writes them; and a year of their
// attendance, as the door leaves it. The same count gives the same data.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "records/attendance_index.h"
#include "records/attendance_record.h"
#include "records/child_names.h"
#include "records/child_record.h"
#include "records/small_records.h"

namespace bench {

// Builds repeatable benchmark data in memory and writes it as whole files. WriteDataFolder takes
// each child from a ChildMaker, lays the records end to end in the child file and adds the
// provider's record. WriteAttendanceYear has to run after it, because it reads that child file
// back for the names and for how many visits a day holds. Both seed a generator with the number of
// children, so the data depends on that number and on the order of the draws.
inline constexpr int kPaymentsPerChild = 30;
inline constexpr int kPaymentsInClosedYear = 20;
inline constexpr int kClosedYear = 1996;
inline constexpr const char* kDayCareName = "LITTLE ACORNS DAY CARE";

// Replaces the file at `path`, readable and writable by its owner only. A size of 0 leaves an
// empty file. A failure throws and can leave the file cut short.
inline void WriteBytes(const std::filesystem::path& path, const std::uint8_t* data,
                       std::size_t size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  bool ok = fd >= 0;
  for (std::size_t done = 0; ok && done < size;) {
    const ssize_t n = ::write(fd, data + done, size - done);
    // A write may take only part of the bytes, so the loop goes on from `done`. Counting 0 as
    // failure keeps it from spinning without progress.
    ok = n > 0;
    done += ok ? static_cast<std::size_t>(n) : 0;
  }
  // Some file systems report a failed write only at close, so its result counts too. The
  // descriptor is closed before the throw, even after a failed write.
  if (fd >= 0 && ::close(fd) != 0) ok = false;
  if (!ok) throw std::runtime_error("cannot write " + path.string());
}

// Successive calls to next() share one generator, so a draw added, removed or moved changes every
// value drawn after it, in this child and in the later ones.
class ChildMaker {
 public:
  explicit ChildMaker(int children) : random_(static_cast<unsigned>(children)) {}

  records::ChildRecord next() {
    namespace c = records::child;
    namespace pay = records::payment;
    records::ChildRecord r = records::ChildRecord::NewChild();
    r.setPadded(c::childName, word(12));
    r.setPadded(c::room, "ROOM " + digits(1));
    r.setCut(c::homePhone, digits(11));
    r.setAge(static_cast<std::int8_t>(1 + random_() % 5));
    r.setPadded(c::sex, random_() % 2 ? "F" : "M");
    r.setCut(c::startDate, "0901199" + digits(1));
    // The year's digit is drawn only for the one child in four that gets an end date, so children
    // use up differing numbers of draws.
    if (random_() % 4 == 0) r.setCut(c::endDate, "0630199" + digits(1));
    // The month is 01 to 09 and the day 10 to 19, so any draw gives a real date: 4, 7 and 2 make
    // 04171992.
    r.setCut(c::birthDate,
             "0" + std::to_string(1 + random_() % 9) + "1" + digits(1) + "199" + digits(1));
    r.setPadded(c::fatherName, word(8) + " " + word(10));
    r.setCut(c::fatherWorkPhone, digits(11));
    r.setPadded(c::motherName, word(7) + " " + word(10));
    r.setCut(c::motherHomePhone, digits(11));
    r.setPadded(c::address, digits(3) + " " + word(9) + " STREET");
    r.setCut(c::state, "OH");
    r.setPadded(c::city, word(9));
    r.setCut(c::zip, digits(5));
    r.setPadded(c::pickUp1Name, word(6) + " " + word(8));
    r.setPadded(c::pickUp1Relation, "GRANDMOTHER");
    r.setPadded(c::emergency1Name, word(6) + " " + word(8));
    r.setCut(c::emergency1Phone, digits(11));
    // One child in four is billed by the hour, the others by the week.
    if (random_() % 4 == 0) {
      // Drawn in whole cents, 4.00 to 11.99 an hour; the weekly rate below runs from 100.50 to
      // 299.50.
      r.setRateAmount(static_cast<long double>(400 + random_() % 800) / 100);
      r.setCut(c::ratePer, "HOURLY");
    } else {
      r.setRateAmount(static_cast<long double>(100 + random_() % 200) + 0.5L);
      r.setCut(c::ratePer, "WEEKLY");
    }
    r.setBalanceOwed(static_cast<long double>(random_() % 10000) / 100);
    r.setPadded(c::pediatrician, "DR " + word(9));
    r.setCut(c::pediatricianPhone, digits(11));
    r.setCut(c::dtpDate(1), "0315199" + digits(1));
    r.setPadded(c::allergies, random_() % 3 ? "NONE" : "PEANUTS, PENICILLIN");
    r.setCut(c::notes, "PICKED UP BY 5:30, " + word(20));
    long double paid = 0;
    for (int k = 1; k <= kPaymentsPerChild; ++k) {
      const auto slot = r.slot(k);
      const bool closed = k <= kPaymentsInClosedYear;
      // Both years spread their payments up to week 40: every second week for payments 1 to 20,
      // every fourth for 21 to 30.
      const int week = closed ? k * 2 : (k - kPaymentsInClosedYear) * 4;
      // Five steps make a month, with days 1, 7, 13, 19 or 25. Payment 7 has week 14, so month 3
      // and day 25: entered on the 27th for the 25th to the 29th. The tightest case, February,
      // gets only days 7 and 19, so no date overruns its month.
      const int month = 1 + week / 5, day = 1 + (week % 5) * 6;
      const int year = closed ? kClosedYear : kClosedYear + 1;
      records::StoreCut(slot, pay::entryDate, platform::DateText({year, month, day + 2}));
      const std::string period = (month < 10 ? "0" : "") + std::to_string(month);
      records::StoreCut(
          slot, pay::periodFrom,
          period + (day < 10 ? "0" : "") + std::to_string(day) + std::to_string(year));
      // The last day is put together digit by digit to keep two places: day 1 gives 05, day 25
      // gives 29.
      records::StoreCut(slot, pay::periodThrough,
                        period + std::to_string(day + 4 < 10 ? 0 : (day + 4) / 10) +
                            std::to_string((day + 4) % 10) + std::to_string(year));
      // The first five days get 8.5, 8.25 or 8 hours, each 4 bytes after the last; any further day
      // gets 0 and uses no draw.
      for (std::size_t d = 0; d < records::kWeekdays; ++d)
        records::StoreSingle(slot, pay::hours + 4 * d, d < 5 ? 8.5f - 0.25f * (random_() % 3) : 0);
      const long double amount = static_cast<long double>(5000 + random_() % 20000) / 100;
      records::StoreReal48(slot, pay::amountPaid, amount);
      // Only the payments of the year after the closed one count toward the year to date, while
      // the payment count takes in all 30.
      if (!closed) paid += amount;
    }
    r.setPaymentCount(kPaymentsPerChild);
    r.setPaidYearToDate(paid);
    return r;
  }

 private:
  std::string word(int letters) {
    std::string w;
    for (int k = 0; k < letters; ++k) w += static_cast<char>('A' + random_() % 26);
    return w;
  }
  std::string digits(int count) {
    std::string d;
    for (int k = 0; k < count; ++k) d += static_cast<char>('0' + random_() % 10);
    return d;
  }

  std::mt19937 random_;
};

// Writes the child file and the day care's own data into `dir`.
inline void WriteDataFolder(const std::filesystem::path& dir, int children) {
  ChildMaker maker(children);
  std::vector<std::uint8_t> image;
  // The cast comes before the multiplication so that the size is worked out in size_t, not int.
  image.reserve(static_cast<std::size_t>(children) * records::kChildRecordSize);
  for (int i = 0; i < children; ++i) {
    const records::ChildRecord r = maker.next();
    image.insert(image.end(), r.bytes().begin(), r.bytes().end());
  }
  WriteBytes(dir / "BRELOINF.400", image.data(), image.size());
  records::ProviderRecord provider;
  namespace pv = records::provider;
  records::StorePadded(provider.bytes(), pv::dayCareName, kDayCareName);
  records::StorePadded(provider.bytes(), pv::providerName, "JANE PROVIDER");
  records::StorePadded(provider.bytes(), pv::providerAddress, "12 MAIN STREET");
  records::StorePadded(provider.bytes(), pv::providerCity, "SPRINGFIELD");
  records::StoreCut(provider.bytes(), pv::providerPhone, "15551234567");
  records::StoreCut(provider.bytes(), pv::providerSsn, "123456789");
  WriteBytes(dir / "MyInfo.400", provider.bytes().data(), provider.bytes().size());
}

// Fifty weeks of five days: from Monday, January 1, 1996 they end on December 13, inside the
// closed year.
inline constexpr int kAttendedDays = 250;
inline constexpr int kSheetMonth = 9;  // the month the attendance sheet is made for

// A year of attendance of every child of the child file in `dir`: on each of the first 250
// weekdays of the closed year, every child signed in in the morning and out in the
// afternoon, each visit its sign-in and its sign-out record, each day led by the index its
// first change writes, as the door leaves the file.
inline void WriteAttendanceYear(const std::filesystem::path& dir) {
  std::vector<records::ChildRecord> children;
  {
    std::vector<std::uint8_t> image(std::filesystem::file_size(dir / "BRELOINF.400"));
    const int fd = ::open((dir / "BRELOINF.400").c_str(), O_RDONLY | O_CLOEXEC);
    std::size_t done = 0;
    while (fd >= 0 && done < image.size()) {
      const ssize_t n = ::read(fd, image.data() + done, image.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    if (fd >= 0) ::close(fd);
    // A failed open, a read error and an early end of file all arrive here with too few bytes,
    // after the descriptor is closed.
    if (done != image.size()) throw std::runtime_error("cannot read the child file");
    for (std::size_t at = 0; at + records::kChildRecordSize <= image.size();
         at += records::kChildRecordSize) {
      records::ChildRecord r;
      std::copy_n(image.begin() + static_cast<std::ptrdiff_t>(at), records::kChildRecordSize,
                  r.bytes().begin());
      children.push_back(r);
    }
  }
  namespace c = records::child;
  std::mt19937 random(static_cast<unsigned>(children.size()));
  std::vector<std::uint8_t> bytes;
  const auto append = [&](const records::AttendanceBytes& r) {
    bytes.insert(bytes.end(), r.begin(), r.end());
  };
  // The number the next appended record will have, counted from 0. It holds only while every
  // append adds exactly one record's size, and must be taken before the append.
  const auto next = [&] {
    return static_cast<std::uint32_t>(bytes.size() / records::kAttendanceRecordSize);
  };
  std::vector<records::Visit> today(children.size());
  std::vector<std::uint32_t> ids(children.size());
  std::int64_t day = records::DayNumber({kClosedYear, 1, 1});
  // `day` moves on at weekends too, `days` only on weekdays, so the loop ends after 250 attended
  // days, not 250 calendar days.
  for (int days = 0; days < kAttendedDays; ++day) {
    const platform::CalendarDate date = records::DateOfDayNumber(day);
    if (records::Weekday(date) >= 5) continue;
    ++days;
    // With 255 children the first day's index is record 0, the sign-ins 1 to 255 and the sign-outs
    // 256 to 510, so the second day's index is record 511.
    append(records::IndexRecordOf({date, next(), {}}));
    for (std::size_t k = 0; k < children.size(); ++k) {
      records::Visit& v = today[k];
      // `today` is reused from day to day; without this reset a sign-in would carry the previous
      // day's sign-out and collector.
      v = {};
      v.childName = records::NameKey(children[k]);
      // Minutes since midnight: 7:30 to 8:59 here and 15:30 to 17:29 for the sign-out, so each
      // visit ends after it began.
      v.in = {date, 7 * 60 + 30 + static_cast<int>(random() % 90)};
      v.broughtBy = records::StoredText(children[k].bytes(), c::fatherName);
      ids[k] = next();
      append(records::AttendanceRecordOf(v, ids[k]));
    }
    for (std::size_t k = 0; k < children.size(); ++k) {
      records::Visit& v = today[k];
      v.out = records::Moment{date, 15 * 60 + 30 + static_cast<int>(random() % 120)};
      v.collectedBy = records::StoredText(children[k].bytes(), c::motherName);
      // The sign-out is a further record that repeats the visit under its sign-in's number, not
      // its own position; that number ties the two together.
      append(records::AttendanceRecordOf(v, ids[k]));
    }
  }
  WriteBytes(dir / records::kAttendanceFileName, bytes.data(), bytes.size());
}

}  // namespace bench
