// brelo4: the daycare manager in the current directory. Takes no arguments.
#include <csignal>
#include <exception>
#include <filesystem>
#include <iostream>

#include "kit/terminal.h"
#include "kit/ui.h"
#include "platform/clock.h"
#include "platform/instance_lock.h"
#include "platform/printer_ports.h"
#include "platform/replace_together.h"
#include "platform/run_error.h"
#include "services/app_state.h"
#include "shell/program.h"

namespace {

constexpr int kCannotStart = 1;

// Runs the program on the terminal; the terminal is given back before this returns, so
// whatever it returns can be printed on a normal screen.
shell::ProgramEnd RunOnTerminal(const std::filesystem::path& dir) {
  platform::SystemClock clock;
  kit::TerminalBackend backend;
  kit::Ui ui(backend);
  services::AppState state(ui, clock, dir, platform::OpenConfiguredPrinter(dir));
  return shell::RunProgram(state);
}

}  // namespace

int main() {
  // A file-size limit then makes a write come up short, which is reported, instead of
  // ending the program in the middle of a save.
  std::signal(SIGXFSZ, SIG_IGN);
  // A printer or pipe whose reader went away then fails the write, which is reported,
  // instead of killing the program with the terminal still in its hands.
  std::signal(SIGPIPE, SIG_IGN);
  try {
    const std::filesystem::path dir = std::filesystem::current_path();
    const auto lock = platform::InstanceLock::Acquire(dir);
    if (!lock) {
      std::cerr << lock.message() << '\n';
      return kCannotStart;
    }
    // A change of xfer4's that a crash interrupted is finished before any file is read.
    if (const auto recovery = platform::FinishInterruptedChange(dir); !recovery) {
      std::cerr << "BRELO 4 cannot start: " << recovery.message() << '\n';
      return kCannotStart;
    }
    const shell::ProgramEnd end = RunOnTerminal(dir);
    if (!end.message.empty()) std::cerr << end.message << '\n';
    return end.exitCode;
  } catch (const platform::RunError& e) {
    std::cerr << e.message() << '\n';
    return e.code();
  } catch (const kit::TerminalUnusable& e) {
    std::cerr << "BRELO 4 cannot start: " << e.what() << '\n';
    return kCannotStart;
  } catch (const std::exception& e) {
    std::cerr << "BRELO 4 stopped: " << e.what() << '\n';
    return kCannotStart;
  }
}
