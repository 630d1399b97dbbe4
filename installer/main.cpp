// brelo4-install: installs BRELO from the installation medium (the directory this program
// is in) into the directory the user names.
#include <csignal>
#include <exception>
#include <iostream>

#include "installer/drives.h"
#include "installer/run_installer.h"
#include "kit/terminal.h"
#include "kit/ui.h"
#include "platform/run_error.h"

int main() {
  // A file-size limit then shows as a short write (a full disk), not as a killed program.
  std::signal(SIGXFSZ, SIG_IGN);
  // A printer or pipe whose reader went away then fails the write, which is reported,
  // instead of killing the program with the terminal still in its hands.
  std::signal(SIGPIPE, SIG_IGN);
  const installer::Drives drives = installer::ThisMachinesDrives();
  try {
    kit::TerminalBackend terminal;
    kit::Ui ui(terminal);
    return installer::RunInstaller(ui, drives, BRELO_MEDIUM_DIR);
  } catch (const platform::RunError& error) {
    std::cout << error.message() << std::endl;
    return error.code();
  } catch (const kit::TerminalUnusable& error) {
    std::cerr << "brelo4-install cannot start: " << error.what() << std::endl;
    return 1;
  } catch (const std::exception& error) {
    std::cerr << "brelo4-install stopped: " << error.what() << std::endl;
    return 1;
  }
}
