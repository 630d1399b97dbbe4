// The commands of the menu, by the code the menu returns.
#pragma once

#include <cstdint>
#include <span>

#include "services/app_state.h"

namespace shell {

inline constexpr std::int16_t kExitCode = 9999;

// What the loop does once a command has returned.
enum class Afterwards { Nothing, DrawFrame, ClearWorkArea };

struct Command {
  std::int16_t code;
  void (*run)(services::AppState&);
  Afterwards afterwards;
  bool changesChildren;  // ends by rewriting the child file
};

// Every row of the command table.
std::span<const Command> CommandTable();

// Runs the command of `code` and what follows it; unknown codes (0 included) do nothing.
void RunCommand(services::AppState& state, std::int16_t code);

}  // namespace shell
