// brelo4: the daycare manager in the current directory. Takes no arguments.
#include <csignal>
#include <exception>
#include <filesystem>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "kit/terminal.h"
#include "kit/ui.h"
#include "platform/clock.h"
#include "platform/instance_lock.h"
#include "platform/printer_ports.h"
#include "platform/replace_together.h"
#include "platform/run_error.h"
#include "services/app_state.h"
#include "shell/data_folder.h"
#include "shell/program.h"
#include "store/database_setting.h"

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

// Runs the program on the terminal; the terminal is given back before this returns, so
// whatever it returns can be printed on a normal screen.
shell::ProgramEnd RunOnTerminal(const std::filesystem::path& dir,
                                std::vector<std::string>& cutTexts) {
  platform::SystemClock clock;
  kit::TerminalBackend backend;
  kit::Ui ui(backend);
  const CutTextsHandOver handOver(ui, cutTexts);
  services::AppState state(ui, clock, dir, platform::OpenConfiguredPrinter(dir));
  return shell::RunProgram(state);
}

// Ends the run with `message` after the whole texts of the boxes that were cut.
int End(const std::vector<std::string>& cutTexts, const std::string& message, int code) {
  for (const std::string& text : cutTexts) std::cerr << text << '\n';
  if (!message.empty()) std::cerr << message << '\n';
  return code;
}

}  // namespace

int main() {
  // A file-size limit then makes a write come up short, which is reported, instead of
  // ending the program in the middle of a save.
  std::signal(SIGXFSZ, SIG_IGN);
  // A printer or pipe whose reader went away then fails the write, which is reported,
  // instead of killing the program with the terminal still in its hands.
  std::signal(SIGPIPE, SIG_IGN);
  std::vector<std::string> cutTexts;
  try {
    const std::filesystem::path dir = std::filesystem::current_path();
    if (const auto folder = store::RefuseDatabaseFolder(dir); !folder)
      return End(cutTexts, "BRELO 4 cannot start: " + folder.message(), kCannotStart);
    const auto claim = shell::ClaimDataFiles(dir);
    if (!claim) return End(cutTexts, claim.message(), kCannotStart);
    // A change of xfer4's that a crash interrupted is finished before any file is read.
    if (const auto recovery = shell::FinishDataFilesChange(dir); !recovery)
      return End(cutTexts, "BRELO 4 cannot start: " + recovery.message(), kCannotStart);
    const shell::ProgramEnd end = RunOnTerminal(dir, cutTexts);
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
