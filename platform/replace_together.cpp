#include "platform/replace_together.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "platform/file_io.h"
#include "platform/unique_fd.h"

namespace platform {

namespace {

constexpr mode_t kOwnerOnly = 0600;
constexpr const char* kStagedSuffix = ".xfer";
constexpr const char* kJournalHeader = "BRELO4 change";
constexpr const char* kJournalEnd = "end";

std::string Reason(int e) {
  return std::strerror(e);
}

std::filesystem::path StagedPath(const std::filesystem::path& target) {
  return target.parent_path() / ("." + target.filename().string() + kStagedSuffix);
}

std::filesystem::path JournalPath(const std::filesystem::path& dir) {
  return dir / kJournalFileName;
}

std::filesystem::path JournalDraftPath(const std::filesystem::path& dir) {
  return StagedPath(JournalPath(dir));
}

// Writes a new file of the owner's only, whole and flushed; a leftover of the name is
// replaced, and O_EXCL with O_NOFOLLOW makes sure the file written is our own.
int WriteFlushed(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  ::unlink(path.c_str());
  UniqueFd fd(
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kOwnerOnly));
  if (!fd.ok()) return errno;
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (const int e = WriteAll(fd, text)) return e;
  if (::fsync(fd.get()) != 0) return errno;
  return fd.close() == 0 ? 0 : errno;
}

int RemoveIfThere(const std::filesystem::path& path) {
  return ::unlink(path.c_str()) == 0 || errno == ENOENT ? 0 : errno;
}

// One rename or removal of a journal.
struct Step {
  std::string staged;  // empty for a removal
  std::string target;
};

bool PlainName(const std::string& name) {
  return !name.empty() && name.find_first_of("/\t\n") == std::string::npos && name != "." &&
         name != "..";
}

std::string JournalText(std::span<const Step> steps) {
  std::string text = std::string(kJournalHeader) + "\n";
  for (const Step& s : steps) {
    text += s.staged.empty() ? "remove\t" + s.target : "replace\t" + s.staged + "\t" + s.target;
    text += "\n";
  }
  return text + kJournalEnd + "\n";
}

std::optional<std::vector<Step>> ParseJournal(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line) || line != kJournalHeader) return std::nullopt;
  std::vector<Step> steps;
  while (std::getline(in, line)) {
    if (line == kJournalEnd) return steps;
    std::istringstream fields(line);
    std::string verb, first, second;
    std::getline(fields, verb, '\t');
    std::getline(fields, first, '\t');
    std::getline(fields, second, '\t');
    if (verb == "remove" && PlainName(first) && second.empty()) {
      steps.push_back({{}, first});
    } else if (verb == "replace" && PlainName(first) && PlainName(second)) {
      steps.push_back({first, second});
    } else {
      return std::nullopt;
    }
  }
  return std::nullopt;  // no end line: not a journal this program wrote whole
}

std::optional<std::string> ReadWhole(const std::filesystem::path& path) {
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  if (!fd.ok()) return std::nullopt;
  std::string text;
  ReadToEnd(fd, text);  // a journal cut short by a read error reads as unfinished
  return text;
}

// The renames and removals of a decided change, in order. Returns 0 or the errno that
// stopped it, with the step's file in `failed`.
int CarryOut(const std::filesystem::path& dir, std::span<const Step> steps, const ChangeSteps& fs,
             std::string& failed) {
  for (const Step& s : steps) {
    int e = 0;
    if (s.staged.empty()) {
      e = RemoveIfThere(dir / s.target);
    } else if (::access((dir / s.staged).c_str(), F_OK) == 0) {
      e = fs.rename(dir / s.staged, dir / s.target);
    }
    if (e != 0) {
      failed = s.target;
      return e;
    }
  }
  return 0;
}

// After the last step: the renames made durable, then the journal taken away. A journal
// that comes back after a crash is carried out again, which changes nothing.
int Conclude(const std::filesystem::path& dir, bool journal) {
  if (const int e = SyncDirectory(dir)) return e;
  if (!journal) return 0;
  if (const int e = RemoveIfThere(JournalPath(dir))) return e;
  return SyncDirectory(dir);
}

void RemoveStaged(const std::filesystem::path& dir, std::span<const Step> steps) {
  for (const Step& s : steps)
    if (!s.staged.empty()) ::unlink((dir / s.staged).c_str());
  ::unlink(JournalDraftPath(dir).c_str());
}

}  // namespace

ChangeSteps SystemSteps() {
  return {[](const std::filesystem::path& from, const std::filesystem::path& to) {
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
  }};
}

ChangeOutcome ReplaceTogether(const std::filesystem::path& dir, std::span<const FileChange> changes,
                              const ChangeSteps& steps) {
  std::vector<Step> plan;
  for (const FileChange& c : changes) {
    const std::string target = c.target.filename().string();
    if (!PlainName(target)) return {ChangeOutcome::Unchanged, "unusable file name " + target};
    plan.push_back({c.contents ? StagedPath(c.target).filename().string() : "", target});
  }
  for (std::size_t i = 0; i < changes.size(); ++i) {
    if (!changes[i].contents) continue;
    if (const int e = WriteFlushed(dir / plan[i].staged, *changes[i].contents)) {
      RemoveStaged(dir, plan);
      return {ChangeOutcome::Unchanged, plan[i].target + " could not be written: " + Reason(e)};
    }
  }
  // One file replaced by a rename needs no journal: the rename itself is the step.
  const bool journal = plan.size() > 1 || (plan.size() == 1 && plan[0].staged.empty());
  if (journal) {
    const std::string text = JournalText(plan);
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()),
                                              text.size());
    int e = WriteFlushed(JournalDraftPath(dir), bytes);
    if (e == 0 && std::rename(JournalDraftPath(dir).c_str(), JournalPath(dir).c_str()) != 0)
      e = errno;
    if (e == 0) e = SyncDirectory(dir);
    if (e != 0) {
      ::unlink(JournalPath(dir).c_str());
      RemoveStaged(dir, plan);
      return {ChangeOutcome::Unchanged, "the journal " + std::string(kJournalFileName) +
                                            " could not be written: " + Reason(e)};
    }
  }
  std::string failed;
  if (const int e = CarryOut(dir, plan, steps, failed)) {
    if (!journal) {
      RemoveStaged(dir, plan);
      return {ChangeOutcome::Unchanged, failed + " could not be replaced: " + Reason(e)};
    }
    return {ChangeOutcome::Pending, failed + " could not be replaced (" + Reason(e) +
                                        "); the change is recorded in " + kJournalFileName +
                                        " and is finished at the next start of brelo4 or xfer4"};
  }
  if (const int e = Conclude(dir, journal))
    return {ChangeOutcome::Done, "the disk did not confirm the change: " + Reason(e)};
  return {ChangeOutcome::Done, {}};
}

Outcome<Recovery> FinishInterruptedChange(const std::filesystem::path& dir) {
  const std::filesystem::path journalPath = JournalPath(dir);
  const std::optional<std::string> text = ReadWhole(journalPath);
  if (!text) {
    // No decided change: whatever was staged never took effect.
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (name.size() > 1 && name.front() == '.' && name.ends_with(kStagedSuffix))
        ::unlink(it->path().c_str());
    }
    return Recovery::NothingToFinish;
  }
  const std::optional<std::vector<Step>> steps = ParseJournal(*text);
  if (!steps) {
    return Failure{"the record of an interrupted change, " + journalPath.string() +
                   ", is damaged. Put the data files of your latest backup back, then "
                   "remove that file."};
  }
  std::string failed = kJournalFileName;
  int e = CarryOut(dir, *steps, SystemSteps(), failed);
  if (e == 0) e = Conclude(dir, true);
  if (e != 0) {
    return Failure{"an interrupted change in " + dir.string() +
                   " could not be finished: " + failed + ": " + Reason(e) + "."};
  }
  return Recovery::Finished;
}

}  // namespace platform
