// xfer4 db: BRELO's tables in a PostgreSQL database, and the copies between a data folder
// and the database.
#include <algorithm>
#include <array>
#include <set>

#include "platform/dos_name.h"
#include "platform/folder_file_names.h"
#include "platform/replace_together.h"
#include "records/attendance_index.h"
#include "records/byte_record.h"
#include "records/data_files.h"
#include "store/database_setting.h"
#include "store/folder_store.h"
#include "store/pg_schema.h"
#include "store/pg_store.h"
#include "xfer/access/backup.h"
#include "xfer/access/record_source.h"
#include "xfer/access/write_session.h"
#include "xfer/base/commands.h"
#include "xfer/base/failure.h"
#include "xfer/base/usage.h"

namespace xfer {

namespace {

// Moves the value out of a successful outcome and turns a failed one into a refusing Failure with
// the same message, so the commands below can chain their steps without testing each one.
template <typename T>
T OrThrowRefused(platform::Outcome<T> outcome) {
  if (!outcome) throw Failure::Refused(outcome.message());
  return std::move(*outcome);
}

// The overload for steps that give back no value; it is called just for its throw.
void OrThrowRefused(platform::Outcome<> outcome) {
  if (!outcome) throw Failure::Refused(outcome.message());
}

// The connection string of --database, or else of the folder's Database.400.
std::string ConnectionString(const Invocation& run) {
  // The listing itself is thrown away. Reading it makes a folder that cannot be listed fail with
  // its own message, before the lookup below could end in "no database named".
  if (!run.options.database) OrThrowRefused(platform::DosFolderListing::Read(run.dataDir));
  auto setting = OrThrowRefused(NamedDatabase(run.options, run.dataDir));
  if (!setting) {
    throw Failure::Refused(
        "no database named: give --database CONNINFO, or put the connection "
        "string in " +
        std::string(store::kDatabaseSettingName) + " in the data folder " + run.dataDir.string());
  }
  return *setting;
}

// Only 1 takes the singular, so an empty kind reads "0 children".
std::string Counted(std::size_t n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

// How many of every kind of record `contents` holds: the visits are told apart from the
// attendance records that hold them (a visit's later states, the index records).
std::string Summary(const store::StoreContents& contents) {
  // A billed entry's detail record is no entry of its own.
  const auto entries = std::ranges::count_if(
      contents.entries, [](const records::EntryBytes& r) { return !records::IsDetailRecord(r); });
  // A set, because several attendance records can carry the same visit number: three records of
  // visit 7 and one of visit 9 count as 2 visits. The attendance count in brackets at the end of
  // the line is of all records, index records included.
  std::set<std::uint32_t> visits;
  for (const records::AttendanceBytes& record : contents.attendance) {
    if (!records::IsIndexRecord(record))
      visits.insert(records::ReadUint32(record, records::attendance::visit));
  }
  return Counted(contents.children.size(), "child", "children") + ", " +
         Counted(contents.archived.size(), "archived child", "archived children") + ", " +
         Counted(contents.history.size(), "payment history entry", "payment history entries") +
         ", " + Counted(contents.providers.size(), "provider record", "provider records") + ", " +
         Counted(contents.notes.size(), "invoice notes record", "invoice notes records") + ", " +
         Counted(contents.families.size(), "family", "families") + ", " +
         Counted(static_cast<std::size_t>(entries), "ledger entry", "ledger entries") + " and " +
         Counted(visits.size(), "visit", "visits") + " (" +
         Counted(contents.attendance.size(), "attendance record", "attendance records") + ")";
}

// A folder the database is copied out into must hold no data files: nothing is overwritten.
void RefuseFolderWithData(const std::filesystem::path& dir) {
  const auto listing = OrThrowRefused(platform::DosFolderListing::Read(dir));
  const bool dataFile = std::ranges::any_of(listing.names(), platform::IsDataFileName);
  // A journal alone is enough to refuse the folder, even when no name in it is a data file's.
  if (dataFile || listing.find(platform::kJournalFileName))
    throw Failure::Refused(dir.string() +
                           " holds data files already; copy out into an empty folder");
}

// The database's records as a backup folder of data files, made before they are replaced.
std::filesystem::path BackUpDatabase(const Invocation& run, const store::StoreContents& current) {
  // The records are first written as data files into a scratch folder, then read back as a
  // snapshot, so the backup is made from files just as a folder's would be. `scratch` is declared
  // before `copy` and so outlives it: the scratch folder is still there while the backup is
  // written and until the snapshot is gone. Any failing step throws, which keeps the caller from
  // going on to replace the database.
  const std::filesystem::path root = BackupRoot(run);
  const ScratchFolder scratch(root);
  OrThrowRefused(store::FolderStore(scratch.path()).replaceContents(current));
  const auto copy = OrThrowRefused(platform::FolderSnapshot::Take(scratch.path()));
  return WriteBackup(DataFilesOf(copy), root, run.console.clock.now());
}

int Init(const Invocation& run) {
  // This works on a bare connection, where the two copies open a PgStore. The error gets a prefix
  // of its own, which is why it does not go through OrThrowRefused.
  auto connection = store::PgConnection::Open(ConnectionString(run), kProgramName);
  if (!connection)
    throw Failure::Refused("cannot connect to the database: " + connection.message());
  OrThrowRefused(store::InitSchema(*connection));
  run.console.out << "Made BRELO's tables (schema version " << store::kSchemaVersion
                  << ") in the database.\n";
  return kExitOk;
}

int CopyIn(const Invocation& run) {
  // Comes before anything else, so that a wrong or mistyped folder is refused and never taken for
  // the data to put into the database.
  if (!OrThrowRefused(platform::DosFolderListing::Read(run.dataDir))
           .find(records::kChildFileProbe)) {
    throw Failure::Refused(run.dataDir.string() +
                           " holds no child file; name the BRELO data folder with -C DIR");
  }
  // The whole folder is read into memory before the database is even opened; a file that cannot be
  // read ends the command with the database untouched.
  const store::StoreContents contents = OrThrowRefused(store::FolderStore(run.dataDir).contents());
  auto database = OrThrowRefused(store::PgStore::Open(ConnectionString(run), kProgramName));
  // An empty database is filled without --replace and without a backup, as there is nothing to
  // lose.
  if (!OrThrowRefused(database.empty())) {
    if (!run.options.replace) {
      throw Failure::Refused(
          "the database holds data already; give --replace to put the folder's "
          "data in its place (a backup of the database is made first)");
    }
    // Must stay ahead of replaceContents: when the backup fails, the throw leaves the old records
    // in place. The path is printed at once, so the user has it even if the replacement then
    // fails.
    const auto backup = BackUpDatabase(run, OrThrowRefused(database.contents()));
    run.console.out << "Backup of the database: " << backup.string() << "\n";
  }
  OrThrowRefused(database.replaceContents(contents));
  run.console.out << "Copied " << Summary(contents) << " into the database.\n";
  return kExitOk;
}

int CopyOut(const Invocation& run) {
  // The second operand is there because RunDatabase has checked the count. A relative folder is
  // taken from the working directory, not from the -C data folder; an absolute one replaces the
  // left side of the `/` and stands for itself.
  const std::filesystem::path target = run.console.workingDir / run.options.operands[1];
  std::error_code error;
  // A folder that exists already is no error here. One made here stays behind, empty, when a later
  // step refuses.
  std::filesystem::create_directories(target, error);
  if (error) throw Failure::Refused("cannot make " + target.string() + ": " + error.message());
  // Done before connecting, so an unsuitable target is refused without reading the database.
  RefuseFolderWithData(target);
  auto database = OrThrowRefused(store::PgStore::Open(ConnectionString(run), kProgramName));
  const store::StoreContents contents = OrThrowRefused(database.contents());
  OrThrowRefused(store::FolderStore(target).replaceContents(contents));
  run.console.out << "Copied " << Summary(contents) << " into " << target.string() << "\n";
  return kExitOk;
}

struct Action {
  std::string_view name;
  std::size_t operands;  // the action's word included
  int (*run)(const Invocation&);
};

// One row for each word after `db`. A new action needs just a row here, with its operand count,
// and its name in the usage text below.
constexpr std::array kActions{Action{"init", 1, Init}, Action{"copy-in", 1, CopyIn},
                              Action{"copy-out", 2, CopyOut}};

}  // namespace

int RunDatabase(const Invocation& run) {
  const auto& operands = run.options.operands;
  const Action* action = nullptr;
  // With no operands at all nothing matches, and `action` stays null for the usage failure.
  for (const Action& candidate : kActions) {
    if (!operands.empty() && operands[0] == candidate.name) action = &candidate;
  }
  // The count must match exactly, so "copy-out" without a folder (1 instead of 2) and "init" with
  // an extra word (2 instead of 1) both get the usage message. CopyOut relies on this when it
  // takes operands[1].
  if (action == nullptr || operands.size() != action->operands) {
    throw UsageFailure(run, "db needs init, copy-in, or copy-out and a folder");
  }
  return action->run(run);
}

}  // namespace xfer
