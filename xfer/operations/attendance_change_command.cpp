// xfer4 attendance add|correct|void|open: a visit typed in from a paper sheet, corrected or
// voided, each one change of the visits decided under the attendance file's lock (or in the
// database's transaction), as the door's are; and the list of visits the office has to mend.
#include <charconv>
#include <cstdio>
#include <memory>

#include "platform/door_lock.h"
#include "records/attendance_file.h"
#include "records/child_names.h"
#include "records/data_files.h"
#include "records/visit_corrections.h"
#include "records/visit_standing.h"
#include "store/pg_store.h"
#include "xfer/access/data_folder.h"
#include "xfer/access/folder_records.h"
#include "xfer/access/record_files.h"
#include "xfer/access/record_source.h"
#include "xfer/base/commands.h"
#include "xfer/base/failure.h"
#include "xfer/base/output.h"
#include "xfer/base/usage.h"
#include "xfer/formats/field_text.h"
#include "xfer/operations/attendance_commands.h"

namespace xfer {

namespace {

std::string DayText(const platform::CalendarDate& day) {
  char text[16];
  // The remainders bound the width of each field, so the text fits the 16 bytes whatever the
  // numbers are; 03/22/1996 takes ten and the terminator.
  std::snprintf(text, sizeof text, "%02d/%02d/%04d", day.month % 100, day.day % 100,
                day.year % 10000);
  return text;
}

// The date out is added only when it differs from the date in: a visit from 03/22/1996 to
// 03/23/1996 ends in " 03/23/1996", while one within a day shows its two times alone.
std::string TimesText(const records::Visit& v) {
  std::string text = records::TimeText(v.in.minute) + "-";
  if (!v.out) return text + "open";
  text += records::TimeText(v.out->minute);
  if (v.out->date != v.in.date) text += " " + DayText(v.out->date);
  return text;
}

// A text of the command line in the files' own characters.
std::string Stored(const Invocation& run, const std::string& utf8, std::string_view what) {
  auto text = Cp437Text(utf8);
  if (!text) throw UsageFailure(run, std::string(what) + ": " + text.message());
  return std::move(*text);
}

// An option not given yields nothing rather than 0, so callers can tell a missing time from minute
// 0, which still counts as given.
std::optional<int> Minute(const Invocation& run, const std::optional<std::string>& typed,
                          std::string_view option) {
  if (!typed) return std::nullopt;
  const auto minute = records::MinuteOfTimeText(*typed);
  if (!minute) throw UsageFailure(run, std::string(option) + " needs a time as HH:MM");
  return minute;
}

std::optional<int> VisitNumber(const Invocation& run) {
  const auto& typed = run.options.visitNumber;
  if (!typed) return std::nullopt;
  int n = 0;
  const char* end = typed->data() + typed->size();
  const auto [stop, error] = std::from_chars(typed->data(), end, n);
  // from_chars stops at the first character that is no digit, so "2x" is refused because `stop`
  // falls short of `end`. An empty word or a number too large for an int sets `error`, and "0" and
  // "-1" fail the last test.
  if (error != std::errc() || stop != end || n < 1)
    throw UsageFailure(run, "--visit needs a number from 1");
  return n;
}

// The visits of the data folder or of the database, as the door changes them.
struct VisitStore {
  // Declared before `file` and so destroyed after it: the lock is still held while the file object
  // goes away.
  std::optional<platform::DoorLock> door;  // a folder's: held as a door holds it
  std::unique_ptr<store::PgStore> database;
  std::unique_ptr<records::AttendanceFile> file;
  // Relies on OpenVisits having set either `database` or `file`; in a VisitStore it has not
  // filled, `file` is null.
  records::AttendanceStore& store() {
    if (database) return database->attendance();
    return *file;
  }
};

VisitStore OpenVisits(const Invocation& run) {
  VisitStore visits;
  if (const auto& conninfo = run.source.database()) {
    auto database = store::PgStore::Open(*conninfo, kProgramName);
    if (!database) throw Failure::Told("attendance: " + database.message());
    visits.database = std::make_unique<store::PgStore>(std::move(*database));
    return visits;
  }
  // The share of the door lock is taken before the AttendanceFile is made, and a refusal ends the
  // command there. The lock then lives in the VisitStore, so the caller must keep that until its
  // change is done.
  auto door = platform::DoorLock::Share(run.dataDir, "xfer4 cannot change the visits",
                                        records::kDoorPrograms);
  if (!door) throw Failure::Told(door.message() + ". Nothing was changed.");
  visits.door.emplace(std::move(*door));
  visits.file = std::make_unique<records::AttendanceFile>(run.dataDir);
  return visits;
}

// One visit written by a decision on the visits as a whole change decides.
platform::Outcome<records::Visit> WholeChange(records::AttendanceStore& store,
                                              const records::AttendanceStore::Decision& decide) {
  // The store's change takes a list of visits, while `decide` gives a single one, so the visit is
  // wrapped on the way in and unwrapped on the way out. A refusal by `decide` is returned as the
  // failure of the wrapping decision. front() needs a successful change to return at least one
  // visit.
  auto written = store.changeVisits(
      [&](const records::AttendanceFold& now) -> platform::Outcome<std::vector<records::Visit>> {
        auto visit = decide(now);
        if (!visit) return visit.failure();
        return std::vector<records::Visit>{std::move(*visit)};
      });
  if (!written) return written.failure();
  return std::move(written->front());
}

int ListVisitsToMend(const Invocation& run) {
  // The clock is read once, so that the choice of visits and the reason shown for each are judged
  // by the same day.
  const platform::DateTime now = run.console.clock.now();
  const platform::CalendarDate today{now.year, now.month, now.day};
  const records::AttendanceReading reading = ReadVisits(run.source.read(run.console.folderSteps));
  const auto toMend = records::VisitsToMend(reading.visits, today);
  return DeliverOutput(run, [&](Output& out) {
    if (toMend.empty()) out << "No visit to mend.\n";
    for (const records::Visit& v : toMend) {
      // The cases are tried in order: hours are worked out only for a visit that is neither open
      // nor closed late at the door.
      const bool open = records::StandingOf(v, today) == records::Standing::Open;
      const std::string why =
          open             ? "open: never signed out"
          : v.closedAtDoor ? "flagged: closed late at the door"
                           : "flagged: " + records::HoursText(records::VisitMinutes(v)) + " hours";
      out << Utf8(v.childName) << "  " << DayText(v.in.date) << "  " << TimesText(v) << "  " << why
          << "\n";
    }
    return true;
  });
}

}  // namespace

// Checks the words and options first, then finds the child, and only then opens the visits, so a
// mistyped command fails before any record is read or lock taken. "open" branches off at once
// because it only lists. The other three actions share one path and differ in the decision passed
// to WholeChange.
int RunAttendanceChange(const Invocation& run) {
  const Options& o = run.options;
  const auto& words = o.operands;
  if (words.size() == 1 && words[0] == "open") return ListVisitsToMend(run);
  if (words.empty() || (words[0] != "add" && words[0] != "correct" && words[0] != "void"))
    throw UsageFailure(run, "attendance needs add, correct, void or open");
  const std::string action = words[0];
  if (words.size() != 3)
    throw UsageFailure(run, "attendance " + action + " needs CHILD MM/DD/YYYY");
  const auto day = TypedDate(words[2]);
  if (!day) throw UsageFailure(run, "attendance " + action + " needs a real date as MM/DD/YYYY");
  const auto in = Minute(run, o.timeIn, "--in");
  const auto out = Minute(run, o.timeOut, "--out");
  const auto number = VisitNumber(run);
  if (out && o.stillOpen) throw UsageFailure(run, "--out and --open exclude each other");
  // A visit being added has no number to pick it by and no earlier time out to clear, so --visit
  // and --open are refused here. Its reason is optional and is passed on as empty text when not
  // given.
  if (action == "add" && (!in || number || o.stillOpen))
    throw UsageFailure(run, "attendance add needs --in HH:MM and takes no --visit or --open");
  if (action != "add" && !o.reason)
    throw UsageFailure(run, "attendance " + action + " needs --reason TEXT");
  // Voiding changes none of the visit's times or names, so options that carry them are refused
  // rather than silently dropped.
  if (action == "void" && (in || out || o.stillOpen || o.broughtBy || o.collectedBy))
    throw UsageFailure(run, "attendance void takes only --visit and --reason");
  const std::string reason = o.reason ? Stored(run, *o.reason, "--reason") : std::string();
  std::optional<std::string> brought, collected;
  if (o.broughtBy) brought = Stored(run, *o.broughtBy, "--brought");
  if (o.collectedBy) collected = Stored(run, *o.collectedBy, "--collected");

  const FolderRecords folder = ReadFolderRecords(run);
  const NamedChild found = OneChildNamed(folder, words[1], true);
  // The index belongs to whichever list the child was found in; used on the other list it would
  // name a different child or run past the end.
  const std::string key =
      records::NameKey((found.archived ? folder.archived : folder.children)[found.index]);

  // Stays alive to the end of the function, so in a data folder the door lock is held throughout
  // the change.
  VisitStore visits = OpenVisits(run);
  // The visit is picked among all the child's visits, so the change decides on the whole.
  const auto changed = WholeChange(
      visits.store(), [&](const records::AttendanceFold& now) -> platform::Outcome<records::Visit> {
        // Both times are put on the typed day: --in 08:15 --out 17:30 for 03/22/1996 gives a
        // sign-in and a sign-out on that date. Without --out the visit is added still open.
        if (action == "add")
          return records::AddedVisit(
              now,
              {key,
               {*day, *in},
               out ? std::optional<records::Moment>(records::Moment{*day, *out}) : std::nullopt,
               brought.value_or(""),
               collected.value_or("")},
              reason);
        // The id used below comes from the same state of the visits that the void or correction is
        // decided on. When no visit can be picked, the failure is returned and becomes the
        // refusal.
        const auto visit = records::VisitOfDay(now.reading().visits, key, *day, number);
        if (!visit) return visit.failure();
        if (action == "void") return records::VoidedVisit(now, visit->id, reason);
        // Starts from the visit as it stands, so a time not typed keeps its present value. The
        // date in is kept in any case, and a name not given is passed as nothing, which is
        // distinct from an empty text.
        records::VisitCorrection correction{
            {visit->in.date, in.value_or(visit->in.minute)}, visit->out, brought, collected};
        if (o.stillOpen) correction.out.reset();
        // A new time out keeps the date the visit already ended on: for one from 03/22/1996 to
        // 03/23/1996, --out 06:30 means 06:30 on 03/23/1996. A visit with no sign-out yet gets the
        // typed day.
        if (out) correction.out = records::Moment{visit->out ? visit->out->date : *day, *out};
        return records::CorrectedVisit(now, visit->id, correction, reason);
      });
  if (!changed) throw Failure::Refused(changed.message());
  const std::string done = action == "add" ? "Added" : action == "void" ? "Voided" : "Corrected";
  run.console.out << done << " the visit of " << Utf8(changed->childName) << " on "
                  << DayText(changed->in.date) << ": " << TimesText(*changed) << ".\n";
  return kExitOk;
}

}  // namespace xfer
