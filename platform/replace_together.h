// Changing several files of one folder as one step. Each new file is written beside its
// target, flushed and made the owner's only; a journal naming every rename is then put in
// place (the point of no return) and the renames follow. A crash before the journal leaves
// every old file; a crash after it is finished by FinishInterruptedChange at the next start
// of either program, so the files are never seen half old and half new. A change that
// reaches through symbolic links into other folders first leaves a mark in each of them,
// naming its journal: while that journal waits, no program works with those folders.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/dos_name.h"
#include "platform/folder_programs.h"
#include "platform/outcome.h"

namespace platform {

inline constexpr const char* kJournalFileName = "BRELO4.JNL";
// In a folder whose files a change of another folder replaces through links: the path of
// that change's journal.
inline constexpr const char* kChangeMarkFileName = "BRELO4.JNM";

// Writes a new file a piece at a time: hands each piece to `put` in order and returns the
// first errno `put` returns, or 0.
using PieceSink = std::function<int(std::span<const std::uint8_t> piece)>;
using PieceWriter = std::function<int(const PieceSink& put)>;

struct FileChange {
  std::filesystem::path target;                       // a file directly in the folder
  std::optional<std::vector<std::uint8_t>> contents;  // none: the file is removed
  // When given, the new file is what it writes (and `contents` is not read), so that a
  // large file is never held whole.
  PieceWriter pieces = {};
};

// The file system steps a change takes after its point of no return; a test replaces the
// rename to make one fail. Each returns 0 or an errno.
struct ChangeSteps {
  std::function<int(const std::filesystem::path& from, const std::filesystem::path& to)> rename;
};
ChangeSteps SystemSteps();

// A step of a change besides its files, which the caller knows how to take: kept in the
// journal as a line of its own (its kind and its words), taken after the renames and before
// the journal goes, so that finishing the change later takes it too. Taken again on what it
// left, it changes nothing. A journal line of a kind no runner knows stops the change.
struct AlsoStep {
  std::string kind;                // one word
  std::vector<std::string> words;  // any bytes
};
using AlsoRunner = std::function<Outcome<>(const AlsoStep&)>;
struct AlsoSteps {
  std::vector<AlsoStep> steps;
  AlsoRunner run;
};

struct ChangeOutcome {
  enum State {
    Unchanged,  // every old file is exactly as it was
    Done,       // every file holds its new contents
    Pending,    // decided but not finished: the next start of either program finishes it
  };
  State state = Unchanged;
  std::string problem;  // what went wrong, in words; empty when all went well
};

// `programs` names the staged files and, in a message, the programs that finish a change.
ChangeOutcome ReplaceTogether(const std::filesystem::path& dir, std::span<const FileChange> changes,
                              const FolderPrograms& programs,
                              const ChangeSteps& steps = SystemSteps(), const AlsoSteps& also = {});

// Run at start-up under the folder's lock (and the locks of the folders its links point
// into): finishes a change whose journal is in place, or removes the staged files of one
// that never reached it. The journal may only rename the staged files of `dataFiles` (DOS
// names) over them, in the folder or where their links point, and remove only those of
// `removable`, the files a change may take away; any other journal is damaged and is not
// carried out. `runAlso` takes its other steps. On failure, a journal that cannot be read
// included, the folder must not be used until it is mended.
enum class Recovery { NothingToFinish, Finished };
Outcome<Recovery> FinishInterruptedChange(const std::filesystem::path& dir,
                                          std::span<const char* const> dataFiles,
                                          std::span<const char* const> removable,
                                          const StagingSuffixes& staged,
                                          const FolderReader& reader = ReadFolderNames,
                                          const AlsoRunner& runAlso = {});

// Under the locks of a folder (read as `listing`) and of the folders its links point into,
// once no other folder's change is waiting there: removes what a change of the folder,
// killed before its journal, staged beside the files that its links `names` (DOS names)
// point to. The recovery of those folders leaves such files alone, as they are not theirs.
// While a journal of the folder is there, in any spelling, they may be its new contents and
// stay.
void RemoveUndecidedLinkedStaging(const DosFolderListing& listing,
                                  std::span<const char* const> names,
                                  const StagingSuffixes& staged);

// Under the lock of `folder`, taken to work on `dir`: refuses when a change begun in
// another folder left its mark here and is not finished; a mark whose change is over is
// removed. A mark of `dir`'s own change is left to its FinishInterruptedChange.
// `programs` names what the user starts to finish the change.
Outcome<> CheckChangeMark(const std::filesystem::path& folder, const std::filesystem::path& dir,
                          const FolderPrograms& programs);

// The folder's entry that spells the journal's name in another case ("brelo4.jnl"), as a
// folder copied through a medium that changes case holds it: the program looks for the
// journal by its exact name, so such an entry is a change no start may take for none.
std::optional<std::filesystem::path> JournalSpelledOtherwise(const DosFolderListing& listing);

// Without any lock, for a program that only reads: what shows that `folder`'s files are in
// the middle of a change (its journal, or the mark of another folder's journal that is
// still there), in words; none when there is nothing.
std::optional<std::string> ChangeUnderWay(const std::filesystem::path& folder);

}  // namespace platform
