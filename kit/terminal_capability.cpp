/*
 * Judges a terminal by its terminfo description: TerminalTypeProblem loads the one named, has
 * LoadedTerminalProblem query it, then frees it, while a caller with a description already loaded
 * goes straight to the query.
 */
#include "kit/terminal_capability.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

namespace kit {
namespace {

constexpr std::string_view kAdvice = "; run it in a terminal window such as xterm";

bool HasCapability(const char* name) {
  // tigetstr gives null for an absent capability and -1 for a name that is no string capability.
  const char* value = tigetstr(name);
  return value != nullptr && value != reinterpret_cast<const char*>(-1);
}

}  // namespace

std::optional<std::string> TerminalTypeProblem(std::string_view term) {
  if (term.empty()) return "no terminal type is set (TERM is empty)" + std::string(kAdvice);
  const std::string name(term);
  int status = 0;
  // Given a status pointer, setupterm returns its error; with null it would print a message and
  // exit the program.
  if (setupterm(name.c_str(), STDOUT_FILENO, &status) != OK)
    return "the terminal type TERM=" + name + " is not known here" + std::string(kAdvice);
  std::optional<std::string> problem = LoadedTerminalProblem(term);
  del_curterm(cur_term);
  return problem;
}

std::optional<std::string> LoadedTerminalProblem(std::string_view term) {
  if (HasCapability("cup") && tigetflag("hc") <= 0) return std::nullopt;
  return "this terminal cannot move the cursor (TERM=" + std::string(term) + ")" +
         std::string(kAdvice);
}

}  // namespace kit
