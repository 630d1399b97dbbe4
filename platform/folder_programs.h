// What the programs that share a data folder agree on, given by them to the mechanisms that
// stage, change and lock its files: the hidden names of the files they stage beside a file
// they replace ("." + the file's name + a suffix), and how a message names the programs.
// Every program of a folder must pass the same values, or one would not recognise, finish
// or clean up what another left there.
#pragma once

#include <string_view>

namespace platform {

struct StagingSuffixes {
  std::string_view saved;     // a save of one file, renamed over it once complete
  std::string_view together;  // a change of several files, beside a file of the folder
  // Beside the file a data file links to, in another folder: a name the recovery of that
  // folder, which removes its own staged files when it has no change to finish, leaves alone.
  std::string_view linked;
};

struct FolderPrograms {
  StagingSuffixes staged;
  std::string_view anyHolder;  // who holds a lock whose file does not name its holder yet
  std::string_view starters;   // the programs whose next start finishes an interrupted change
  std::string_view finishers;  // what the user starts in a folder to finish its change
};

}  // namespace platform
