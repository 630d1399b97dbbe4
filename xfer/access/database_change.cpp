// A writing command on the database: one transaction, the records read after it took the
// tables, the plan decided on them as they would lie in data files, carried out on the records
// held and what changed stored.
#include <algorithm>
#include <cstring>

#include "platform/dos_name.h"
#include "platform/replace_together.h"
#include "records/data_files.h"
#include "store/folder_store.h"
#include "store/pg_store.h"
#include "store/pg_whole_change.h"
#include "xfer/access/backup.h"
#include "xfer/access/data_folder.h"
#include "xfer/access/record_source.h"
#include "xfer/access/write_session.h"
#include "xfer/base/failure.h"

namespace xfer {

namespace {

template <typename T>
T OrThrowTold(std::string_view command, platform::Outcome<T> outcome) {
  if (!outcome) throw Failure::Told(std::string(command) + ": " + outcome.message());
  return std::move(*outcome);
}

void OrThrowTold(std::string_view command, platform::Outcome<> outcome) {
  if (!outcome) throw Failure::Told(std::string(command) + ": " + outcome.message());
}

// The new file's bytes: its contents, or what its pieces write; none when it is removed.
std::vector<std::uint8_t> NewBytes(std::string_view command, const PlannedFile& file) {
  if (!file.pieces) return file.contents.value_or(std::vector<std::uint8_t>{});
  std::vector<std::uint8_t> bytes;
  const int error = file.pieces([&](std::span<const std::uint8_t> piece) {
    bytes.insert(bytes.end(), piece.begin(), piece.end());
    return 0;
  });
  if (error != 0)
    throw Failure::Told(std::string(command) + " failed: cannot make the new " + file.dosName +
                        " (" + std::strerror(error) + "). Nothing was changed.");
  return bytes;
}

// The records of a file's bytes, whole records only (a plan writes no other).
template <typename Record>
std::vector<Record> RecordsOf(std::string_view command, const PlannedFile& file,
                              std::span<const std::uint8_t> bytes) {
  if (bytes.size() % sizeof(Record) != 0)
    throw Failure::Told(std::string(command) + " failed: the new " + file.dosName +
                        " is not a whole number of records. Nothing was changed.");
  std::vector<Record> records;
  records.reserve(bytes.size() / sizeof(Record));
  for (std::size_t at = 0; at < bytes.size(); at += sizeof(Record)) {
    if constexpr (requires { typename Record::Unfilled; })
      records.emplace_back(typename Record::Unfilled{});
    else
      records.emplace_back();
    std::memcpy(static_cast<void*>(&records.back()), bytes.data() + at, sizeof(Record));
  }
  return records;
}

// Carries the plan out on the records read: each file it names, of a kind of record, in
// place of those records (a file removed: none). Files of other names are no records of the
// database and are left out, as its copied-out folder leaves them. The names of the files
// changed go into `names`.
store::StoreContents Applied(std::string_view command, store::StoreContents records,
                             const Plan& plan, std::string& names) {
  using K = store::RecordKind;
  for (const PlannedFile& file : plan.files) {
    const std::string name = platform::DosShortName(file.dosName);
    names += (names.empty() ? "" : ", ") + name;
    const auto kind = std::ranges::find_if(store::kRecordKinds, [&](K k) {
      return platform::DosShortName(DataFileNameOf(k)) == name;
    });
    if (kind == std::end(store::kRecordKinds)) continue;
    const std::vector<std::uint8_t> bytes = NewBytes(command, file);
    switch (*kind) {
      case K::Children:
        records.children = RecordsOf<records::ChildRecord>(command, file, bytes);
        break;
      case K::Archived:
        records.archived = RecordsOf<records::ChildRecord>(command, file, bytes);
        break;
      case K::History:
        records.history = RecordsOf<records::HistoryRecord>(command, file, bytes);
        break;
      case K::Provider:
        records.providers = RecordsOf<records::ProviderRecord>(command, file, bytes);
        break;
      case K::Notes:
        records.notes = RecordsOf<records::NotesRecord>(command, file, bytes);
        break;
      case K::Attendance:
        records.attendance = RecordsOf<records::AttendanceBytes>(command, file, bytes);
        break;
      case K::Families:
        records.families = RecordsOf<records::FamilyBytes>(command, file, bytes);
        break;
      case K::Entries:
        records.entries = RecordsOf<records::EntryBytes>(command, file, bytes);
        break;
      case K::Billing:
        records.billing = RecordsOf<records::BillingBytes>(command, file, bytes);
        break;
    }
  }
  return records;
}

}  // namespace

int RunDatabaseChange(const Invocation& run, std::string_view command,
                      const std::function<Plan()>& makePlan, const std::function<bool()>& confirm) {
  std::ostream& out = run.console.out;
  auto database = OrThrowTold(command, store::PgStore::Open(*run.source.database(), kProgramName));

  // Asked before the change begins, so that no workstation waits on the answer; the change
  // then goes ahead only when its plan is still the one the user agreed to.
  std::optional<Plan> asked;
  if (confirm && !run.options.dryRun) {
    run.source.hold(OrThrowTold(command, database.contents()));
    asked = makePlan();
    ShowLines(out, asked->lines);
    if (asked->files.empty()) {
      out << "Nothing to change.\n";
      return kExitOk;
    }
    if (!confirm()) {
      out << "Nothing was changed.\n";
      return kExitFailure;
    }
  }

  if (run.options.dryRun) {
    // A dry run stores nothing, so it reads the records without holding the tables.
    run.source.hold(OrThrowTold(command, database.contents()));
    const Plan plan = makePlan();
    if (!plan.files.empty())
      out << "Dry run, nothing was changed. xfer4 " << command << " would change:\n";
    ShowLines(out, plan.lines);
    if (plan.files.empty()) out << "Nothing to change.\n";
    return kExitOk;
  }

  auto change = OrThrowTold(command, store::PgWholeChange::Begin(database.connection()));
  const store::StoreContents before = OrThrowTold(command, change.contents());
  run.source.hold(before);
  const Plan plan = makePlan();
  if (asked && plan.lines != asked->lines) {
    throw Failure::Refused(
        "the records changed at a workstation while you were asked; run it again to see what "
        "it would change now.");
  }
  if (!asked) ShowLines(out, plan.lines);
  if (plan.files.empty()) {
    out << "Nothing to change.\n";
    return kExitOk;
  }

  if (!run.options.noBackup) {
    const auto folder = WriteBackup(run.source.read(run.console.folderSteps), BackupRoot(run),
                                    run.console.clock.now());
    out << "Backup of the database before the change: " << folder.string() << "\n";
  }
  std::string names;
  const store::StoreContents after = Applied(command, before, plan, names);
  OrThrowTold(command, change.store(after));
  OrThrowTold(command, change.commit());
  out << "Changed " << names << " in the database.\n";
  return kExitOk;
}

}  // namespace xfer
