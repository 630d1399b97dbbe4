// xfer4: the data program over the BRELO data files of a folder.
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/clock.h"
#include "xfer/base/xfer.h"

int main(int argc, char** argv) {
  // Skips the program name; the views point into argv, which lasts as long as the process.
  std::vector<std::string_view> args(argv + 1, argv + argc);
  std::error_code error;
  // The error_code form reports a failure, such as a deleted directory, without throwing.
  std::filesystem::path working = std::filesystem::current_path(error);
  if (error) {
    std::cerr << "xfer4: cannot read the working directory: " << error.message() << "\n";
    return xfer::kExitFailure;
  }
  // Console keeps only a reference, so the clock must outlive the run.
  platform::SystemClock clock;
  return xfer::RunXfer(
      args, xfer::Console{
                std::cout, std::cerr, clock, working, &std::cin, {}, ::isatty(STDOUT_FILENO) == 1});
}
