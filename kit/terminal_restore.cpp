/*
 * Calls endwin from an exit hook or a signal handler while gArmed is set. Arm and Disarm must
 * alternate, because a second Arm would save OnSignal as the previous action.
 */
#include "kit/terminal_restore.h"

#include <curses.h>

#include <csignal>
#include <cstdlib>
#include <iterator>

namespace kit::terminal_restore {
namespace {

// Signal handlers can reach nothing else, so this state is file-wide.
volatile std::sig_atomic_t gArmed = 0;
constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};
struct sigaction gPrevious[sizeof kSignals / sizeof kSignals[0]];

void GiveBack() {
  if (gArmed) {
    // Cleared first, so that a signal arriving during endwin does not start it again.
    gArmed = 0;
    endwin();
  }
}

void OnSignal(int sig) {
  GiveBack();
  // With the default action back, the raised signal ends the process and its parent sees the true
  // cause.
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

}  // namespace

void Arm() {
  // The static registers the exit hook once, however many backends are made.
  static const bool registered = std::atexit(GiveBack) == 0;
  (void)registered;
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < std::size(kSignals); ++i) {
    sigaction(kSignals[i], nullptr, &gPrevious[i]);
    if (gPrevious[i].sa_handler != SIG_IGN) sigaction(kSignals[i], &action, nullptr);  // nohup
  }
  gArmed = 1;
}

void Disarm() {
  gArmed = 0;
  for (std::size_t i = 0; i < std::size(kSignals); ++i)
    sigaction(kSignals[i], &gPrevious[i], nullptr);
}

}  // namespace kit::terminal_restore
