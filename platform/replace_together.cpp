#include "platform/replace_together.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <sstream>

#include "platform/file_io.h"
#include "platform/system_calls.h"
#include "platform/typed_file.h"
#include "platform/unique_fd.h"

namespace platform {

namespace {

constexpr mode_t kOwnerOnly = 0600;
constexpr const char* kJournalHeader = "BRELO4 change";
constexpr const char* kJournalEnd = "end";
constexpr const char* kMarkHeader = "BRELO4 change mark";

std::string Reason(int e) {
  return std::strerror(e);
}

std::filesystem::path StagedPath(const std::filesystem::path& target, std::string_view suffix) {
  return target.parent_path() / ("." + target.filename().string() + std::string(suffix));
}

std::filesystem::path JournalPath(const std::filesystem::path& dir) {
  return dir / kJournalFileName;
}

std::filesystem::path JournalDraftPath(const std::filesystem::path& dir,
                                       const StagingSuffixes& staged) {
  return StagedPath(JournalPath(dir), staged.together);
}

int RemoveIfThere(const std::filesystem::path& path) {
  return sys::Unlink(path.c_str()) == 0 || errno == ENOENT ? 0 : errno;
}

// Writes a new file of the owner's only, whole and flushed; a leftover of the name is
// replaced, and O_EXCL with O_NOFOLLOW makes sure the file written is our own.
int WriteFlushed(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  sys::Unlink(path.c_str());
  UniqueFd fd(
      sys::Open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kOwnerOnly));
  if (!fd.ok()) return errno;
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (const int e = WriteAll(fd, text)) return e;
  if (sys::Fsync(fd.get()) != 0) return errno;
  return fd.close() == 0 ? 0 : errno;
}

// The same for a file written a piece at a time.
int WriteFlushed(const std::filesystem::path& path, const PieceWriter& pieces) {
  sys::Unlink(path.c_str());
  UniqueFd fd(
      sys::Open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kOwnerOnly));
  if (!fd.ok()) return errno;
  const int e = pieces([&](std::span<const std::uint8_t> piece) {
    return WriteAll(fd, {reinterpret_cast<const char*>(piece.data()), piece.size()});
  });
  if (e != 0) return e;
  if (sys::Fsync(fd.get()) != 0) return errno;
  return fd.close() == 0 ? 0 : errno;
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
bool StagedFor(const std::string& staged, const std::string& target,
               const StagingSuffixes& suffixes) {
  if (PlainName(target)) return PlainName(staged);
  return LinkedTarget(target) && staged == StagedPath(target, suffixes.linked).string();
}

std::filesystem::path At(const std::filesystem::path& dir, const std::string& name) {
  return std::filesystem::path(name).is_absolute() ? std::filesystem::path(name) : dir / name;
}

// The folder itself as the links' targets name folders: absolute, links resolved.
std::filesystem::path Resolved(const std::filesystem::path& dir) {
  std::error_code ec;
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(dir, ec);
  if (!ec) return resolved;
  const std::filesystem::path absolute = std::filesystem::absolute(dir, ec);
  return ec ? dir : absolute;
}

// The other folders a change reaches into through links: each gets the change's mark.
std::set<std::filesystem::path> LinkedFolders(const std::filesystem::path& dir,
                                              std::span<const Step> steps) {
  const std::filesystem::path own = Resolved(dir);
  std::set<std::filesystem::path> folders;
  for (const Step& s : steps) {
    if (!std::filesystem::path(s.target).is_absolute()) continue;
    const std::filesystem::path folder = std::filesystem::path(s.target).parent_path();
    if (folder != own) folders.insert(folder);
  }
  return folders;
}

// Whether a journal step touches only the folder's own data files, by their names or
// where their links point, and only with their staged files. A hand-made journal could
// otherwise replace or remove any file the program may write.
bool OwnDataFileStep(const Step& step, const DosFolderListing& listing,
                     std::span<const char* const> dataFiles, std::span<const char* const> removable,
                     const StagingSuffixes& staged) {
  const auto mayRemove = [&](const std::string& target) {
    return std::any_of(removable.begin(), removable.end(),
                       [&](const char* name) { return AsciiUpper(target) == DosShortName(name); });
  };
  for (const char* name : dataFiles) {
    const std::string wanted = DosShortName(name);
    if (AsciiUpper(step.target) == wanted)
      return step.staged.empty() ? mayRemove(step.target)
                                 : step.staged == StagedPath(step.target, staged.together).string();
    const std::optional<std::filesystem::path> entry = listing.find(name);
    std::error_code ec;
    if (!entry || !std::filesystem::is_symlink(*entry, ec)) continue;
    const std::filesystem::path target = SaveTarget(*entry, ec);
    if (!ec && target.string() == step.target)
      return step.staged == StagedPath(target, staged.linked).string();
  }
  return false;
}

// The journal line of a step besides the files: `also`, its kind, then each word as `x` and
// its bytes in hex digits, so that a word may hold any byte or none.
constexpr std::string_view kAlsoVerb = "also";

std::string AlsoLine(const AlsoStep& step) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string line = std::string(kAlsoVerb) + "\t" + step.kind;
  for (const std::string& word : step.words) {
    line += "\tx";
    for (const unsigned char c : word) {
      line += kDigits[c >> 4];
      line += kDigits[c & 0xF];
    }
  }
  return line;
}

std::optional<AlsoStep> ParseAlsoLine(const std::string& line) {
  std::istringstream fields(line);
  std::string verb, field;
  AlsoStep step;
  if (!std::getline(fields, verb, '\t') || verb != kAlsoVerb ||
      !std::getline(fields, step.kind, '\t') || !PlainName(step.kind))
    return std::nullopt;
  while (std::getline(fields, field, '\t')) {
    if (field.size() % 2 != 1 || field.front() != 'x' ||
        field.find_first_not_of("0123456789abcdef", 1) != std::string::npos)
      return std::nullopt;
    std::string word;
    for (std::size_t i = 1; i < field.size(); i += 2)
      word += static_cast<char>(std::stoi(field.substr(i, 2), nullptr, 16));
    step.words.push_back(std::move(word));
  }
  return step;
}

// Takes the steps besides the files, in order; the first failure stops them.
Outcome<> TakeAlso(std::span<const AlsoStep> steps, const AlsoRunner& run) {
  for (const AlsoStep& step : steps) {
    if (!run) return Failure{"its step \"" + step.kind + "\" cannot be taken here"};
    if (auto taken = run(step); !taken) return taken;
  }
  return {};
}

// Why a step a journal names is none a change of the folder takes, in words after "it".
std::string StepDamage(const Step& step) {
  if (step.staged.empty()) return " would remove " + step.target + ", which no change takes away";
  return " would put " + step.staged + " in the place of " + step.target +
         ", which no change of the folder does";
}

std::string JournalText(std::span<const Step> steps, std::span<const AlsoStep> also) {
  std::string text = std::string(kJournalHeader) + "\n";
  for (const Step& s : steps) {
    text += s.staged.empty() ? "remove\t" + s.target : "replace\t" + s.staged + "\t" + s.target;
    text += "\n";
  }
  for (const AlsoStep& step : also) text += AlsoLine(step) + "\n";
  return text + kJournalEnd + "\n";
}

std::optional<std::vector<Step>> ParseJournal(const std::string& text,
                                              const StagingSuffixes& staged,
                                              std::vector<AlsoStep>& also) {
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
    } else if (verb == "replace" && StagedFor(first, second, staged)) {
      steps.push_back({first, second});
    } else if (const auto step = verb == kAlsoVerb ? ParseAlsoLine(line) : std::nullopt) {
      also.push_back(*step);
    } else {
      return std::nullopt;
    }
  }
  return std::nullopt;  // no end line: not a journal this program wrote whole
}

// The text of a journal or mark file: none when there is no such file; a failure, in
// words, when one is there but cannot be read whole. A link or anything but a plain file
// at the name is never followed or waited on.
Outcome<std::optional<std::string>> ReadRecordFile(const std::filesystem::path& path) {
  struct stat info {};
  if (sys::Lstat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return std::optional<std::string>{};
    return Failure{Reason(errno)};
  }
  if (S_ISLNK(info.st_mode)) return Failure{"it is a symbolic link, not the file itself"};
  UniqueFd fd(sys::Open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  if (!fd.ok()) return Failure{Reason(errno)};
  if (sys::Fstat(fd.get(), &info) != 0) return Failure{Reason(errno)};
  if (!S_ISREG(info.st_mode)) return Failure{"it is not a plain file"};
  std::string text;
  if (const int e = ReadToEnd(fd, text)) return Failure{Reason(e)};
  return std::optional<std::string>{std::move(text)};
}

// The journal a mark names, if the mark is one this program wrote.
std::optional<std::filesystem::path> MarkedJournal(const std::string& text) {
  std::istringstream in(text);
  std::string header, journal, end;
  if (!std::getline(in, header) || header != kMarkHeader || !std::getline(in, journal) ||
      !std::getline(in, end) || end != kJournalEnd)
    return std::nullopt;
  const std::filesystem::path path(journal);
  if (!path.is_absolute() || path.filename() != kJournalFileName) return std::nullopt;
  return path;
}

// Whether anything stands at `path`: only "no such file" counts as nothing, so that a check
// that fails is never taken for an absence.
bool Exists(const std::filesystem::path& path) {
  struct stat info {};
  return sys::Lstat(path.c_str(), &info) == 0 || errno != ENOENT;
}

// Whether a step's staged file is still to be renamed: 1 when it is there, 0 when it is
// gone (renamed before a crash), or -errno when that cannot be told.
int StagedThere(const std::filesystem::path& staged) {
  if (sys::Access(staged.c_str(), F_OK) == 0) return 1;
  return errno == ENOENT ? 0 : -errno;
}

// The renames and removals of a decided change, in order. Returns 0 or the errno that
// stopped it, with the step's file in `failed`.
int CarryOut(const std::filesystem::path& dir, std::span<const Step> steps, const ChangeSteps& fs,
             std::string& failed) {
  for (const Step& s : steps) {
    int e = 0;
    if (s.staged.empty()) {
      e = RemoveIfThere(dir / s.target);
    } else if (const int there = StagedThere(At(dir, s.staged)); there < 0) {
      e = -there;
    } else if (there == 1) {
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
// points into, then the journal taken away, and last the marks of the other folders (a
// mark left without its journal is over, and the next program there removes it). A
// journal that comes back after a crash is carried out again, which changes nothing.
int Conclude(const std::filesystem::path& dir, std::span<const Step> steps, bool journal) {
  std::set<std::filesystem::path> folders{dir};
  for (const Step& s : steps) folders.insert(At(dir, s.target).parent_path());
  for (const std::filesystem::path& folder : folders)
    if (const int e = SyncDirectory(folder)) return e;
  if (!journal) return 0;
  if (const int e = RemoveIfThere(JournalPath(dir))) return e;
  if (const int e = SyncDirectory(dir)) return e;
  for (const std::filesystem::path& folder : LinkedFolders(dir, steps)) {
    if (const int e = RemoveIfThere(folder / kChangeMarkFileName)) return e;
    if (const int e = SyncDirectory(folder)) return e;
  }
  return 0;
}

// Puts the mark of the journal of `dir` into each folder the change reaches into.
int WriteMarks(const std::filesystem::path& dir, std::span<const Step> steps,
               const StagingSuffixes& staged) {
  const std::string text = std::string(kMarkHeader) + "\n" +
                           (Resolved(dir) / kJournalFileName).string() + "\n" + kJournalEnd + "\n";
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()),
                                            text.size());
  for (const std::filesystem::path& folder : LinkedFolders(dir, steps)) {
    const std::filesystem::path mark = folder / kChangeMarkFileName;
    const std::filesystem::path draft = StagedPath(mark, staged.together);
    int e = WriteFlushed(draft, bytes);
    if (e == 0 && sys::Rename(draft.c_str(), mark.c_str()) != 0) e = errno;
    if (e == 0) e = SyncDirectory(folder);
    if (e != 0) {
      sys::Unlink(draft.c_str());
      return e;
    }
  }
  return 0;
}

void RemoveMarks(const std::filesystem::path& dir, std::span<const Step> steps) {
  for (const std::filesystem::path& folder : LinkedFolders(dir, steps))
    sys::Unlink((folder / kChangeMarkFileName).c_str());
}

// The step that puts new contents (or none) in the place of the folder's file `name`: for
// a symbolic link, in the place of the file it points to, so that the link stays a link.
Outcome<Step> StepFor(const std::filesystem::path& dir, const std::string& name, bool replaced,
                      const StagingSuffixes& staged) {
  const std::filesystem::path entry = dir / name;
  std::error_code ec;
  bool lookFailed = false;
  const std::filesystem::path target = SaveTarget(entry, ec, &lookFailed);
  if (ec) {
    if (lookFailed) return Failure{name + " cannot be looked at (" + ec.message() + ")"};
    const std::filesystem::path to = std::filesystem::read_symlink(entry, ec);
    return Failure{name + " is a link to " + to.string() +
                   ", which does not exist; link it to the file or remove the link"};
  }
  if (target == entry)
    return Step{replaced ? StagedPath(entry, staged.together).filename().string() : "", name};
  if (!LinkedTarget(target.string()))
    return Failure{name + " is a link to " + target.string() + ", a name this change cannot use"};
  return Step{StagedPath(target, staged.linked).string(), target.string()};
}

void RemoveStaged(const std::filesystem::path& dir, std::span<const Step> steps,
                  const StagingSuffixes& staged) {
  for (const Step& s : steps)
    if (!s.staged.empty()) sys::Unlink(At(dir, s.staged).c_str());
  sys::Unlink(JournalDraftPath(dir, staged).c_str());
}

}  // namespace

ChangeSteps SystemSteps() {
  return {[](const std::filesystem::path& from, const std::filesystem::path& to) {
    return sys::Rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
  }};
}

ChangeOutcome ReplaceTogether(const std::filesystem::path& dir, std::span<const FileChange> changes,
                              const FolderPrograms& programs, const ChangeSteps& steps,
                              const AlsoSteps& also) {
  const StagingSuffixes& staged = programs.staged;
  std::vector<Step> plan;
  std::vector<std::optional<std::span<const std::uint8_t>>> contents;
  for (const FileChange& c : changes) {
    const std::string name = c.target.filename().string();
    if (!PlainName(name)) return {ChangeOutcome::Unchanged, "unusable file name " + name};
    Outcome<Step> step = StepFor(dir, name, c.contents.has_value() || c.pieces, staged);
    if (!step) return {ChangeOutcome::Unchanged, step.message()};
    plan.push_back(*step);
    // A file that is a link is emptied rather than removed: the link and the folders that
    // share the file through it stay as they are.
    if (c.pieces)
      contents.emplace_back(std::span<const std::uint8_t>{});  // written by its pieces
    else if (c.contents)
      contents.emplace_back(*c.contents);
    else if (!plan.back().staged.empty())
      contents.emplace_back(std::span<const std::uint8_t>{});
    else
      contents.emplace_back();
  }
  for (std::size_t i = 0; i < plan.size(); ++i) {
    if (!contents[i]) continue;
    const std::filesystem::path to = At(dir, plan[i].staged);
    if (const int e = changes[i].pieces ? WriteFlushed(to, changes[i].pieces)
                                        : WriteFlushed(to, *contents[i])) {
      RemoveStaged(dir, plan, staged);
      return {ChangeOutcome::Unchanged, plan[i].target + " could not be written: " + Reason(e)};
    }
  }
  // One file replaced by a rename needs no journal: the rename itself is the step.
  const bool journal =
      plan.size() > 1 || (plan.size() == 1 && plan[0].staged.empty()) || !also.steps.empty();
  if (journal) {
    const std::string text = JournalText(plan, also.steps);
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()),
                                              text.size());
    int e = WriteMarks(dir, plan, staged);
    if (e == 0) e = WriteFlushed(JournalDraftPath(dir, staged), bytes);
    bool placed = false;
    if (e == 0) {
      placed = sys::Rename(JournalDraftPath(dir, staged).c_str(), JournalPath(dir).c_str()) == 0;
      if (!placed) e = errno;
    }
    if (e == 0) e = SyncDirectory(dir);
    if (e != 0) {
      // A journal in place that cannot be taken away again decides the change: its staged
      // files stay for the next start, which carries it out.
      if (const int kept = placed ? RemoveIfThere(JournalPath(dir)) : 0) {
        return {ChangeOutcome::Pending, "the journal " + std::string(kJournalFileName) +
                                            " could not be flushed (" + Reason(e) +
                                            ") nor taken away (" + Reason(kept) +
                                            "); the change is finished at the next start of " +
                                            std::string(programs.starters)};
      }
      RemoveMarks(dir, plan);
      RemoveStaged(dir, plan, staged);
      return {ChangeOutcome::Unchanged, "the journal " + std::string(kJournalFileName) +
                                            " could not be written: " + Reason(e)};
    }
  }
  std::string failed;
  if (const int e = CarryOut(dir, plan, steps, failed)) {
    if (!journal) {
      RemoveStaged(dir, plan, staged);
      return {ChangeOutcome::Unchanged, failed + " could not be replaced: " + Reason(e)};
    }
    return {ChangeOutcome::Pending, failed + " could not be replaced (" + Reason(e) +
                                        "); the change is recorded in " + kJournalFileName +
                                        " and is finished at the next start of " +
                                        std::string(programs.starters)};
  }
  if (const auto taken = TakeAlso(also.steps, also.run); !taken)
    return {ChangeOutcome::Pending,
            taken.message() + "; the change is recorded in " + kJournalFileName +
                " and is finished at the next start of " + std::string(programs.starters)};
  if (const int e = Conclude(dir, plan, journal))
    return {ChangeOutcome::Done, "the disk did not confirm the change: " + Reason(e)};
  return {ChangeOutcome::Done, {}};
}

Outcome<Recovery> FinishInterruptedChange(const std::filesystem::path& dir,
                                          std::span<const char* const> dataFiles,
                                          std::span<const char* const> removable,
                                          const StagingSuffixes& staged, const FolderReader& reader,
                                          const AlsoRunner& runAlso) {
  const std::filesystem::path journalPath = JournalPath(dir);
  const Outcome<std::optional<std::string>> text = ReadRecordFile(journalPath);
  if (!text) {
    // A journal that is there decides the change: it is never taken for no journal.
    return Failure{"the record of an interrupted change, " + journalPath.string() +
                   ", cannot be read (" + text.message() +
                   "). Make it readable and start again, or put the data files of your latest "
                   "backup back, then remove that file."};
  }
  const Outcome<DosFolderListing> listing = DosFolderListing::Read(dir, reader);
  if (!listing)
    return Failure{listing.message() + ", so an interrupted change cannot be looked for."};
  if (!*text) {
    if (const auto other = JournalSpelledOtherwise(*listing)) {
      return Failure{"the record of an interrupted change is there as " + other->string() +
                     ", not as " + kJournalFileName + ". Rename it " + kJournalFileName +
                     " and start again, or put the data files of your latest backup back, "
                     "then remove that file."};
    }
    // No decided change: whatever was staged never took effect.
    for (const std::string& name : listing->names())
      if (name.size() > 1 && name.front() == '.' && name.ends_with(staged.together))
        sys::Unlink((dir / name).c_str());
    return Recovery::NothingToFinish;
  }
  std::vector<AlsoStep> also;
  const std::optional<std::vector<Step>> steps = ParseJournal(**text, staged, also);
  std::string damage = steps ? "" : " is not a record this program wrote whole";
  if (steps) {
    const auto strange = std::find_if(steps->begin(), steps->end(), [&](const Step& step) {
      return !OwnDataFileStep(step, *listing, dataFiles, removable, staged);
    });
    if (strange != steps->end()) damage = StepDamage(*strange);
  }
  // Nothing of a damaged journal is carried out: it may not be this program's.
  if (!damage.empty()) {
    return Failure{"the record of an interrupted change, " + journalPath.string() +
                   ", is damaged (it" + damage +
                   "). Put the data files of your latest backup back, then remove that file."};
  }
  std::string failed = kJournalFileName;
  int e = CarryOut(dir, *steps, SystemSteps(), failed);
  if (e == 0) {
    if (const auto taken = TakeAlso(also, runAlso); !taken)
      return Failure{"an interrupted change in " + dir.string() +
                     " could not be finished: " + taken.message() + "."};
  }
  if (e == 0) e = Conclude(dir, *steps, true);
  if (e != 0) {
    return Failure{"an interrupted change in " + dir.string() +
                   " could not be finished: " + failed + ": " + Reason(e) + "."};
  }
  return Recovery::Finished;
}

void RemoveUndecidedLinkedStaging(const DosFolderListing& listing,
                                  std::span<const char* const> names,
                                  const StagingSuffixes& staged) {
  if (!listing.findAll(kJournalFileName).empty()) return;
  for (const char* name : names) {
    const std::optional<std::filesystem::path> entry = listing.find(name);
    std::error_code ec;
    if (!entry || !std::filesystem::is_symlink(*entry, ec)) continue;
    const std::filesystem::path target = SaveTarget(*entry, ec);
    if (!ec) sys::Unlink(StagedPath(target, staged.linked).c_str());
  }
}

std::optional<std::filesystem::path> JournalSpelledOtherwise(const DosFolderListing& listing) {
  for (const std::filesystem::path& entry : listing.findAll(kJournalFileName))
    if (entry.filename() != kJournalFileName) return entry;
  return std::nullopt;
}

Outcome<> CheckChangeMark(const std::filesystem::path& folder, const std::filesystem::path& dir,
                          const FolderPrograms& programs) {
  const std::filesystem::path mark = folder / kChangeMarkFileName;
  const Outcome<std::optional<std::string>> text = ReadRecordFile(mark);
  if (!text) return Failure{mark.string() + " cannot be read (" + text.message() + ")."};
  if (!*text) return {};
  const std::optional<std::filesystem::path> journal = MarkedJournal(**text);
  if (!journal) {
    return Failure{mark.string() + " is damaged. It marks files of " + folder.string() +
                   " that another folder's change replaces through its links: start that "
                   "folder's program first, then remove the mark."};
  }
  if (*journal == Resolved(dir) / kJournalFileName) return {};
  if (Exists(*journal)) {
    return Failure{"the files of " + folder.string() + " are part of a change begun in " +
                   journal->parent_path().string() + " that was interrupted. Start " +
                   std::string(programs.finishers) + " in " + journal->parent_path().string() +
                   " to finish it, then start again."};
  }
  if (const int e = RemoveIfThere(mark); e != 0)
    return Failure{mark.string() + " cannot be removed (" + Reason(e) + ")."};
  if (const int e = SyncDirectory(folder); e != 0)
    return Failure{"the folder " + folder.string() + " cannot be flushed (" + Reason(e) + ")."};
  return {};
}

std::optional<std::string> ChangeUnderWay(const std::filesystem::path& folder) {
  const std::filesystem::path journal = JournalPath(folder);
  if (Exists(journal))
    return "a change of its files is under way or was interrupted (" + journal.string() + ")";
  const Outcome<std::optional<std::string>> text = ReadRecordFile(folder / kChangeMarkFileName);
  if (text && !*text) return std::nullopt;
  const std::optional<std::filesystem::path> origin =
      text ? MarkedJournal(**text) : std::optional<std::filesystem::path>{};
  if (origin && !Exists(*origin)) return std::nullopt;
  return "a change of its files begun in " +
         (origin ? origin->parent_path().string() : std::string("another folder")) +
         " is under way or was interrupted (" + (folder / kChangeMarkFileName).string() + ")";
}

}  // namespace platform
