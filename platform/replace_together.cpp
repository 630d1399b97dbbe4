#include "platform/replace_together.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <sstream>

#include "platform/file_io.h"
#include "platform/folder_file_names.h"
#include "platform/typed_file.h"
#include "platform/unique_fd.h"

namespace platform {

namespace {

constexpr mode_t kOwnerOnly = 0600;
constexpr const char* kJournalHeader = "BRELO4 change";
constexpr const char* kJournalEnd = "end";

std::string Reason(int e) {
  return std::strerror(e);
}

std::filesystem::path StagedPath(const std::filesystem::path& target,
                                 std::string_view suffix = kStagedSuffix) {
  return target.parent_path() / ("." + target.filename().string() + std::string(suffix));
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

// One rename or removal of a journal. A file of the folder is named by its name; the file
// a symbolic link of the folder points to, by its full path.
struct Step {
  std::string staged;  // empty for a removal
  std::string target;
};

bool PlainName(const std::string& name) {
  return !name.empty() && name.find_first_of("/\t\n") == std::string::npos && name != "." &&
         name != "..";
}

bool LinkedTarget(const std::string& path) {
  const std::filesystem::path p(path);
  return p.is_absolute() && path.find_first_of("\t\n") == std::string::npos &&
         PlainName(p.filename().string()) && p.lexically_normal() == p;
}

// A staged file that may be renamed over `target`: the one beside it, under its name.
bool StagedFor(const std::string& staged, const std::string& target) {
  if (PlainName(target)) return PlainName(staged);
  return LinkedTarget(target) && staged == StagedPath(target, kLinkedStagedSuffix).string();
}

std::filesystem::path At(const std::filesystem::path& dir, const std::string& name) {
  return std::filesystem::path(name).is_absolute() ? std::filesystem::path(name) : dir / name;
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
    } else if (verb == "replace" && StagedFor(first, second)) {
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
    } else if (::access(At(dir, s.staged).c_str(), F_OK) == 0) {
      e = fs.rename(At(dir, s.staged), At(dir, s.target));
    }
    if (e != 0) {
      failed = s.target;
      return e;
    }
  }
  return 0;
}

// After the last step: the renames made durable, in the folder and in each folder a link
// points into, then the journal taken away. A journal that comes back after a crash is
// carried out again, which changes nothing.
int Conclude(const std::filesystem::path& dir, std::span<const Step> steps, bool journal) {
  std::set<std::filesystem::path> folders{dir};
  for (const Step& s : steps) folders.insert(At(dir, s.target).parent_path());
  for (const std::filesystem::path& folder : folders)
    if (const int e = SyncDirectory(folder)) return e;
  if (!journal) return 0;
  if (const int e = RemoveIfThere(JournalPath(dir))) return e;
  return SyncDirectory(dir);
}

// The step that puts new contents (or none) in the place of the folder's file `name`: for
// a symbolic link, in the place of the file it points to, so that the link stays a link.
Outcome<Step> StepFor(const std::filesystem::path& dir, const std::string& name, bool replaced) {
  const std::filesystem::path entry = dir / name;
  std::error_code ec;
  const std::filesystem::path target = SaveTarget(entry, ec);
  if (ec) {
    const std::filesystem::path to = std::filesystem::read_symlink(entry, ec);
    return Failure{name + " is a link to " + to.string() +
                   ", which does not exist; link it to the file or remove the link"};
  }
  if (target == entry) return Step{replaced ? StagedPath(entry).filename().string() : "", name};
  if (!LinkedTarget(target.string()))
    return Failure{name + " is a link to " + target.string() + ", a name this change cannot use"};
  return Step{StagedPath(target, kLinkedStagedSuffix).string(), target.string()};
}

void RemoveStaged(const std::filesystem::path& dir, std::span<const Step> steps) {
  for (const Step& s : steps)
    if (!s.staged.empty()) ::unlink(At(dir, s.staged).c_str());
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
  std::vector<std::optional<std::span<const std::uint8_t>>> contents;
  for (const FileChange& c : changes) {
    const std::string name = c.target.filename().string();
    if (!PlainName(name)) return {ChangeOutcome::Unchanged, "unusable file name " + name};
    Outcome<Step> step = StepFor(dir, name, c.contents.has_value());
    if (!step) return {ChangeOutcome::Unchanged, step.message()};
    plan.push_back(*step);
    // A file that is a link is emptied rather than removed: the link and the folders that
    // share the file through it stay as they are.
    if (c.contents)
      contents.emplace_back(*c.contents);
    else if (!plan.back().staged.empty())
      contents.emplace_back(std::span<const std::uint8_t>{});
    else
      contents.emplace_back();
  }
  for (std::size_t i = 0; i < plan.size(); ++i) {
    if (!contents[i]) continue;
    if (const int e = WriteFlushed(At(dir, plan[i].staged), *contents[i])) {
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
  if (const int e = Conclude(dir, plan, journal))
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
  if (e == 0) e = Conclude(dir, *steps, true);
  if (e != 0) {
    return Failure{"an interrupted change in " + dir.string() +
                   " could not be finished: " + failed + ": " + Reason(e) + "."};
  }
  return Recovery::Finished;
}

}  // namespace platform
