// Gives the terminal back (endwin) on every way out of the program while the terminal
// backend holds it: normal exit, and SIGTERM, SIGHUP and SIGINT, after which the signal
// ends the process as it would have without us.
#pragma once

namespace kit::terminal_restore {

void Arm();     // called just before the terminal goes into curses mode
void Disarm();  // the terminal was given back; default signal actions again

}  // namespace kit::terminal_restore
