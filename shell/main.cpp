// brelo4: the daycare manager in the current directory. With --attendance, the door copy:
// the attendance commands only, beside the office copy.
#include <csignal>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "kit/terminal.h"
#include "kit/ui.h"
#include "pages/printer_pages.h"
#include "platform/clock.h"
#include "platform/door_lock.h"
#include "platform/dos_name.h"
#include "platform/instance_lock.h"
#include "platform/printer_ports.h"
#include "platform/replace_together.h"
#include "platform/run_error.h"
#include "records/data_files.h"
#include "services/app_state.h"
#include "services/store_keeper.h"
#include "shell/data_folder.h"
#include "shell/door_program.h"
#include "shell/program.h"
#include "store/open_store.h"

namespace {

constexpr int kCannotStart = 1;

// Hands the texts the boxes had to cut over to `out`, however the run ends.
class CutTextsHandOver {
 public:
  CutTextsHandOver(kit::Ui& ui, std::vector<std::string>& out) : ui_(ui), out_(out) {}
  ~CutTextsHandOver() { out_ = ui_.takeCutTexts(); }
  CutTextsHandOver(const CutTextsHandOver&) = delete;
  CutTextsHandOver& operator=(const CutTextsHandOver&) = delete;

 private:
  kit::Ui& ui_;
  std::vector<std::string>& out_;
};

// Ends the run with `message` after the whole texts of the boxes that were cut.
int End(const std::vector<std::string>& cutTexts, const std::string& message, int code) {
  for (const std::string& text : cutTexts) std::cerr << text << '\n';
  if (!message.empty()) std::cerr << message << '\n';
  return code;
}

// Runs the program on the terminal, on the database when one is given and else on the
// folder's data files; the terminal is given back before this returns, so whatever it
// returns can be printed on a normal screen.
shell::ProgramEnd RunOnTerminal(const std::filesystem::path& dir, bool atTheDoor,
                                std::unique_ptr<store::DataStore> database,
                                std::vector<std::string>& cutTexts) {
  platform::SystemClock clock;
  kit::TerminalBackend backend;
  kit::Ui ui(backend);
  const CutTextsHandOver handOver(ui, cutTexts);
  services::AppState state(ui, clock, dir,
                           platform::OpenConfiguredPrinter(dir, pages::kPrintJobTitle));
  if (database) state.keeper = std::make_unique<services::StoreKeeper>(std::move(database), ui);
  return atTheDoor ? shell::RunDoorProgram(state) : shell::RunProgram(state);
}

// On a database the door is one more workstation. On the folder's files the door copy
// shares the folder with the office copy, never with xfer4's writing commands, and does
// not start while a change of theirs waits to be finished.
int RunAtTheDoor(const std::filesystem::path& dir, std::unique_ptr<store::DataStore> database,
                 std::vector<std::string>& cutTexts) {
  if (database) {
    const shell::ProgramEnd end = RunOnTerminal(dir, true, std::move(database), cutTexts);
    return End(cutTexts, end.message, end.exitCode);
  }
  const auto door =
      platform::DoorLock::Share(dir, "BRELO 4 cannot start at the door", records::kDoorPrograms);
  if (!door) return End(cutTexts, door.message(), kCannotStart);
  const auto folder = platform::DosFolderListing::Read(dir);
  if (!folder)
    return End(cutTexts, "BRELO 4 cannot start at the door: " + folder.message(), kCannotStart);
  if (folder->find(platform::kJournalFileName))
    return End(cutTexts,
               "BRELO 4 cannot start at the door: a change of the data files waits to be "
               "finished; start brelo4 in the folder once, then the door again.",
               kCannotStart);
  const shell::ProgramEnd end = RunOnTerminal(dir, true, nullptr, cutTexts);
  return End(cutTexts, end.message, end.exitCode);
}

}  // namespace

int main(int argc, char** argv) {
  // A file-size limit then makes a write come up short, which is reported, instead of
  // ending the program in the middle of a save.
  std::signal(SIGXFSZ, SIG_IGN);
  // A printer or pipe whose reader went away then fails the write, which is reported,
  // instead of killing the program with the terminal still in its hands.
  std::signal(SIGPIPE, SIG_IGN);
  std::vector<std::string> cutTexts;
  try {
    std::error_code error;
    const std::filesystem::path dir = std::filesystem::current_path(error);
    if (error)
      return End(
          cutTexts,
          "BRELO 4 cannot start: the working directory cannot be read (" + error.message() + ").",
          kCannotStart);
    // A database the folder names is connected to before the terminal is taken, so that a
    // server out of reach is told on a normal screen.
    const bool atTheDoor = argc > 1 && std::string_view(argv[1]) == "--attendance";
    auto database = store::OpenDatabaseStore(dir, atTheDoor ? "brelo4 --attendance" : "brelo4");
    if (!database)
      return End(cutTexts, "BRELO 4 cannot start: " + database.message(), kCannotStart);
    if (atTheDoor) return RunAtTheDoor(dir, std::move(*database), cutTexts);
    // The lock of the working folder, which holds the menu and the printer's files.
    const auto claim = shell::ClaimDataFiles(dir);
    if (!claim) return End(cutTexts, claim.message(), kCannotStart);
    // A change of xfer4's that a crash interrupted is finished before any file is read.
    if (!*database) {
      if (const auto recovery = shell::FinishDataFilesChange(dir); !recovery)
        return End(cutTexts, "BRELO 4 cannot start: " + recovery.message(), kCannotStart);
    }
    const shell::ProgramEnd end = RunOnTerminal(dir, false, std::move(*database), cutTexts);
    return End(cutTexts, end.message, end.exitCode);
  } catch (const platform::RunError& e) {
    return End(cutTexts, e.message(), e.code());
  } catch (const kit::TerminalUnusable& e) {
    return End(cutTexts, std::string("BRELO 4 cannot start: ") + e.what(), kCannotStart);
  } catch (const std::bad_alloc&) {
    const platform::RunError outOfMemory(platform::err::NotEnoughMemory, "allocating memory");
    return End(cutTexts, outOfMemory.message(), outOfMemory.code());
  } catch (const std::exception& e) {
    return End(cutTexts, std::string("BRELO 4 stopped: ") + e.what(), kCannotStart);
  }
}
