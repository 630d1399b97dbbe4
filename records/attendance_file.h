// The visits in the data folder's attendance file. A change decides and appends its whole
// records in one write holding an exclusive lock on the file, so that two programs on the
// folder append one after the other and each decides on what the other wrote; it lets the
// lock go before it flushes them to disk, and returns once they are there. The next program
// may decide on records not yet on the disk: a flush writes all of the file's records, so
// its own change is kept only with them, and a crash before their flush loses both, neither
// told as done. A record cut short (a killed program, a full disk) is
// never counted: the reader leaves it out and the next change cuts it off before appending.
// What was read is kept, so that later readings take only the records appended since. The
// door's first look (`recent`) keeps only the visits still open or recently ended, and reads
// them from the last index record back from the end (the first change of each day writes
// one); a whole reading, or a change to a visit left out, reads the file again in full.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <utility>

#include "platform/unique_fd.h"
#include "records/attendance_store.h"

namespace records {

class AttendanceFile : public AttendanceStore {
 public:
  explicit AttendanceFile(std::filesystem::path dir) : dir_(std::move(dir)) {}

  platform::Outcome<AttendanceReading> read() override;
  platform::Outcome<std::vector<Visit>> recent(const platform::CalendarDate& from) override;
  platform::Outcome<std::vector<Visit>> changeVisits(const VisitsDecision& decide) override;

  // Makes the file empty (mode 0600) when there is none.
  platform::Outcome<> createWhenMissing() const;

  // Takes the file for a change of several files of the folder: read whole, it is locked
  // until the hold goes, so that no other program changes the visits meanwhile; this store's
  // own changes are made under the hold. Without a file, nothing is held.
  class Hold {
   public:
    Hold(Hold&& other) noexcept : file_(std::exchange(other.file_, nullptr)) {}
    Hold& operator=(Hold&&) = delete;
    ~Hold();

   private:
    friend class AttendanceFile;
    explicit Hold(AttendanceFile& file) : file_(&file) {}
    AttendanceFile* file_;
  };
  platform::Outcome<Hold> hold();

 private:
  struct Held {
    platform::UniqueFd fd;
    std::filesystem::path path;
  };
  // A change's records, written at `at` and not yet flushed; none when it writes nothing.
  struct Written {
    std::vector<Visit> visits;
    std::string bytes;
    off_t at = 0;
  };
  // Under the lock: decides on the file as it stands and appends what the decision writes.
  platform::Outcome<Written> appendOn(const platform::UniqueFd& fd, const std::filesystem::path& p,
                                      const VisitsDecision& decide);
  // Flushes the written records to the disk (with the folder, when the change made the file)
  // before the change is told as done; `locked` when the lock is still held, which is when a
  // failed flush cuts them off again.
  platform::Outcome<std::vector<Visit>> flushed(const platform::UniqueFd& fd,
                                                const std::filesystem::path& p, bool created,
                                                Written written, bool locked);
  // Why the written records were not taken, cut off again when `mayCut`.
  platform::Failure takeBack(const platform::UniqueFd& fd, const std::filesystem::path& p,
                             const Written& written, int error, bool mayCut);

  platform::Outcome<std::filesystem::path> path() const;
  // Brings the kept reading up to the open file's end; read from the start when the file is
  // another one or shorter than what was read (rewritten meanwhile). With `recentFrom`, a
  // reading from the start keeps only what `recent(*recentFrom)` needs; without it, or with
  // an earlier day than the kept reading covers, the reading is whole.
  platform::Outcome<> catchUp(const platform::UniqueFd& fd, const std::filesystem::path& p,
                              const std::optional<platform::CalendarDate>& recentFrom);
  platform::Outcome<> catchUpFromDisk(const std::optional<platform::CalendarDate>& recentFrom);

  std::filesystem::path dir_;
  dev_t device_ = 0;
  ino_t inode_ = 0;
  AttendanceFold fold_;
  // The latest day recent visits were looked at for: the day an index written next is for
  // (a sheet of an earlier day does not move it back).
  std::optional<platform::CalendarDate> day_;
  std::optional<Held> held_;
};

// The file's bytes, whole records back to back, of `visits` written afresh (each visit one
// record, numbered by its place): what a rewrite that drops visits keeps.
std::string AttendanceFileBytes(const std::vector<Visit>& visits);

}  // namespace records
