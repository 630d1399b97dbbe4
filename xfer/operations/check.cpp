#include "xfer/operations/check.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <set>

#include "platform/dos_name.h"
#include "platform/replace_together.h"
#include "platform/run_error.h"
#include "records/attendance_record.h"
#include "records/attendance_scan.h"
#include "records/attendance_store.h"
#include "records/child_file.h"
#include "records/child_names.h"
#include "records/child_record.h"
#include "records/data_files.h"
#include "records/driver_files.h"
#include "records/payment_history.h"
#include "records/printer_driver.h"
#include "records/real48.h"
#include "records/small_records.h"
#include "xfer/access/data_folder.h"
#include "xfer/access/found_data_file.h"
#include "xfer/formats/child_columns.h"
#include "xfer/formats/field_text.h"
#include "xfer/operations/ledger_check.h"
#include "xfer/operations/payments.h"

namespace xfer {

namespace {

struct FileRule {
  const char* name;
  std::size_t recordSize;  // 0: a text file
  bool required;           // brelo4 does not start without it
  bool needsRecord;        // brelo4 reads its first record at start-up
};

constexpr std::array kFileRules{
    FileRule{records::kChildFileProbe, records::kChildRecordSize, false, false},
    FileRule{records::kArchiveFileName, records::kChildRecordSize, false, false},
    FileRule{records::kHistoryFileName, records::kHistoryRecordSize, false, false},
    FileRule{records::kProviderFileName, records::ProviderRecord::kSize, false, false},
    FileRule{records::kNotesFileName, records::NotesRecord::kSize, false, false},
    FileRule{records::kCurrentDriverName, records::kPrinterDriverSize, true, true},
    FileRule{records::kDriversName, records::kPrinterDriverSize, false, false},
    FileRule{records::kDriverListName, records::kDriverNameRecordSize, false, false},
    FileRule{records::kMenuFileName, 0, true, false},
    FileRule{records::kAttendanceFileName, records::kAttendanceRecordSize, false, false},
};

// The bytes of a record file read at a time.
constexpr std::uint64_t kChunkBytes = 256 * 1024;

struct NamedField {
  std::string_view name;
  records::StringField field;
};

// A length byte beyond its field, except the blank state: 32 over a field of spaces.
std::optional<std::string> LengthProblem(std::span<const std::uint8_t> record,
                                         records::StringField f) {
  const std::size_t length = record[f.offset];
  if (length <= f.capacity) return std::nullopt;
  const auto own = record.subspan(f.offset + 1u, f.capacity);
  const bool blank = std::all_of(own.begin(), own.end(), [](std::uint8_t b) { return b == ' '; });
  if (length == 32 && blank) return std::nullopt;
  return "length byte " + std::to_string(length) + " is beyond the field's " +
         std::to_string(f.capacity) + " characters";
}

class Checker {
 public:
  explicit Checker(const Reading& folder) : folder_(folder) {}

  CheckReport run() {
    for (const FileRule& rule : kFileRules) checkFile(rule);
    checkHistoryOwners();
    CheckLedger(
        folder_, [&](const std::string& name) { return childNames_.contains(name); }, balancesOwed_,
        report_.problems);
    if (const auto underWay = folder_.changeUnderWay()) {
      problem(platform::kJournalFileName,
              *underWay + "; start brelo4 or any writing command of xfer4 there to finish it");
    }
    return std::move(report_);
  }

 private:
  void problem(const std::string& file, const std::string& text) {
    report_.problems.push_back(file + ": " + text);
  }

  void checkFile(const FileRule& rule) {
    const std::string shown = platform::DosShortName(rule.name);
    // Two spellings of the name are a problem of the folder, not a file that cannot be read.
    std::vector<std::filesystem::path> spellings;
    const StoredFile* file = folder_.fileNamed(rule.name, spellings);
    if (!spellings.empty()) {
      problem(shown, SpellingsText(spellings));
      return;
    }
    if (!file) {
      if (rule.required) {
        problem(shown,
                "missing; BRELO cannot start without it (copy it from the "
                "installation medium or a backup)");
      }
      return;
    }
    if (rule.recordSize == 0) return;
    const std::uint64_t size = file->size();
    if (size % rule.recordSize != 0) {
      problem(shown, "size " + std::to_string(size) + " bytes is not a whole number of " +
                         std::to_string(rule.recordSize) + "-byte records (the last " +
                         std::to_string(size % rule.recordSize) + " bytes are a partial record)");
    } else if (rule.needsRecord && size == 0) {
      problem(shown, "empty; BRELO needs its first record to start");
    }
    // Read a few hundred kilobytes at a time into one buffer, which stays in the cache,
    // rather than the whole file into memory of its own.
    const bool attendance = std::string_view(rule.name) == records::kAttendanceFileName;
    records::AttendanceScan visits(false);
    std::set<std::string> visitNames;  // every name a visit's state holds: a few, not a year
    const std::uint64_t whole = size / rule.recordSize;
    const std::uint64_t perChunk = std::max<std::uint64_t>(1, kChunkBytes / rule.recordSize);
    std::vector<std::uint8_t> chunk(std::min(whole, perChunk) * rule.recordSize);
    for (std::uint64_t first = 0; first < whole; first += perChunk) {
      const std::uint64_t count = std::min(perChunk, whole - first);
      const std::span<std::uint8_t> read(chunk.data(), count * rule.recordSize);
      file->read(read, first * rule.recordSize);
      if (attendance) {
        visits.add(read, [&](std::uint64_t, std::span<const std::uint8_t> record) {
          visitNames.insert(records::StoredText(record, records::attendance::childName));
        });
        continue;
      }
      for (std::uint64_t i = 0; i < count; ++i) {
        const auto record =
            std::span<const std::uint8_t>(read).subspan(i * rule.recordSize, rule.recordSize);
        const std::size_t n = first + i + 1;
        if (rule.recordSize == records::kChildRecordSize)
          checkChild(shown, n, record, std::string_view(rule.name) == records::kChildFileProbe);
        if (rule.recordSize == records::kHistoryRecordSize) checkHistory(shown, n, record);
        if (rule.recordSize == records::ProviderRecord::kSize &&
            std::string_view(rule.name) == records::kProviderFileName) {
          checkProvider(shown, n, record);
        }
      }
    }
    for (const std::uint64_t n : visits.unreadable())
      problem(shown, "record " + std::to_string(n + 1) +
                         ": not a visit: its dates or times cannot be read, or it changes a "
                         "visit that no record before it opened");
    if (attendance && !namesOwned(visitNames)) {
      // Only a file with visits under a name no child has is read whole, to count them.
      std::vector<std::uint8_t> bytes(size);
      file->read(bytes);
      checkVisitOwners(shown, records::ReadAttendance(bytes).visits);
    }
  }

  bool namesOwned(const std::set<std::string>& names) const {
    std::set<std::string> owned;
    for (const auto& [key, count] : childNames_) owned.insert(records::VisitName(key));
    return std::all_of(names.begin(), names.end(),
                       [&](const std::string& name) { return owned.contains(name); });
  }

  void checkProvider(const std::string& file, std::size_t n, std::span<const std::uint8_t> r) {
    namespace p = records::provider;
    static constexpr std::array<NamedField, 9> kFields{{
        {"dayCareName", p::dayCareName},
        {"providerName", p::providerName},
        {"providerAddress", p::providerAddress},
        {"providerCity", p::providerCity},
        {"providerState", p::providerState},
        {"providerZip", p::providerZip},
        {"licenseNumber", p::licenseNumber},
        {"providerPhone", p::providerPhone},
        {"providerSsn", p::providerSsn},
    }};
    for (const NamedField& f : kFields) {
      if (auto text = LengthProblem(r, f.field)) {
        problem(file, "record " + std::to_string(n) + ": " + std::string(f.name) + ": " + *text);
      }
    }
  }

  // History entries belong to the child of their name; under a name that no child of the
  // child file or the archive has, they are in no statement or export.
  void checkHistoryOwners() {
    const std::string file = platform::DosShortName(records::kHistoryFileName);
    for (const auto& [key, count] : historyNames_) {
      const auto owners = childNames_.find(key);
      if (owners == childNames_.end()) {
        problem(file, Utf8(key) + ": " + std::to_string(count) +
                          " entries under a name that no child of the child file or the archive "
                          "has, so no statement or export shows them; give the child this name "
                          "again in BRELO");
      } else if (owners->second > 1) {
        problem(file, Utf8(key) + ": " + std::to_string(count) + " entries under a name that " +
                          std::to_string(owners->second) +
                          " children have, so the statement of each shows them; rename the "
                          "ones they do not belong to in BRELO");
      }
    }
  }

  // Visits belong to the child of their name. Under a name that no child has (a child renamed
  // by a program that left them behind, or one removed), no sheet or invoice shows them. The
  // child file and the archive are read before the attendance file.
  void checkVisitOwners(const std::string& file, const std::vector<records::Visit>& visits) {
    std::map<std::string, std::size_t> owned, unowned;
    for (const auto& [key, count] : childNames_) owned[records::VisitName(key)] += count;
    for (const records::Visit& visit : visits)
      if (!owned.contains(visit.childName)) ++unowned[visit.childName];
    for (const auto& [name, count] : unowned)
      report_.warnings.push_back(
          file + ": " + Utf8(name) + ": " + std::to_string(count) +
          " visits under a name that no child of the child file or the archive has, so no "
          "sheet or invoice shows them; if they are a renamed child's, give the child this "
          "name in BRELO and then its own again, and they follow");
  }

  void checkHistory(const std::string& file, std::size_t n, std::span<const std::uint8_t> r) {
    namespace p = records::payment;
    // The entries of a child come in runs (close-year closes them together): a run is
    // counted on the name found last.
    const std::string_view name = StoredView(r, records::history::childName);
    if (lastHistoryName_ == historyNames_.end() || lastHistoryName_->first != name)
      lastHistoryName_ = historyNames_.try_emplace(std::string(name), 0).first;
    ++lastHistoryName_->second;
    const auto entry = r.subspan(records::history::entry, records::kPaymentEntrySize);
    const std::string where = "record " + std::to_string(n) + ": ";
    if (auto text = LengthProblem(r, records::history::childName))
      problem(file, where + "childName: " + *text);
    for (const NamedField& f :
         {NamedField{"entryDate", p::entryDate}, NamedField{"periodFrom", p::periodFrom},
          NamedField{"periodThrough", p::periodThrough}}) {
      if (auto text = LengthProblem(entry, f.field))
        problem(file, where + std::string(f.name) + ": " + *text);
    }
    ++report_.payments;
  }

  void checkChild(const std::string& file, std::size_t n, std::span<const std::uint8_t> r,
                  bool inChildFile) {
    ++report_.children;
    records::ChildRecord child(records::ChildRecord::Unfilled{});
    std::copy(r.begin(), r.end(), child.bytes().begin());
    ++childNames_[records::NameKey(child)];
    if (inChildFile) balancesOwed_.emplace_back(records::NameKey(child), child.balanceOwed());
    // The record's place and name, made only for a record that has a problem.
    auto report = [&](std::string_view field, const std::string& text) {
      const bool nameReadable = r[records::child::childName.offset] <= 25;
      const std::string where =
          "record " + std::to_string(n) +
          (nameReadable ? " (" + Utf8(StoredText(r, records::child::childName)) + ")" : "");
      problem(file, where + ": " + std::string(field) + ": " + text);
    };

    for (const ChildColumn& column : ChildColumns()) {
      if (IsNumberColumn(column.kind)) continue;
      if (auto text = LengthProblem(r, column.field)) report(column.header, *text);
    }
    const long double rate = child.rateAmount();
    bool rateHeld = std::isfinite(rate);
    if (rateHeld) {
      try {
        records::EncodeReal48(rate);
      } catch (const records::Real48Overflow&) {
        rateHeld = false;
      }
    }
    if (!rateHeld) report("rateAmount", "no 6-byte real can hold this amount");

    const std::int16_t count = child.paymentCount();
    if (count < 0 || count > static_cast<std::int16_t>(records::kPaymentSlots)) {
      report("paymentCount", std::to_string(count) + " is outside 0 to 53");
    }
    // Only the stored lengths of the payments are checked, so they are not decoded.
    const int used = UsedSlots(child);
    report_.payments += static_cast<std::size_t>(used);
    for (int k = 1; k <= used; ++k) {
      namespace p = records::payment;
      const auto slot = child.slot(k);
      for (const NamedField& f :
           {NamedField{"entryDate", p::entryDate}, NamedField{"periodFrom", p::periodFrom},
            NamedField{"periodThrough", p::periodThrough}}) {
        if (auto text = LengthProblem(slot, f.field))
          report("payment " + std::to_string(k) + " " + std::string(f.name), *text);
      }
    }
  }

  const Reading& folder_;
  CheckReport report_;
  std::map<std::string, std::size_t> childNames_;    // children under each name, of the
                                                     // child file and the archive
  std::map<std::string, std::size_t> historyNames_;  // entries under each name
  std::vector<std::pair<std::string, long double>> balancesOwed_;  // of the child file
  std::map<std::string, std::size_t>::iterator lastHistoryName_ = historyNames_.end();
};

}  // namespace

CheckReport CheckDataFolder(const Reading& folder) {
  return Checker(folder).run();
}

}  // namespace xfer
