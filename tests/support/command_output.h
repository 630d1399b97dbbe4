// What a shell command writes to its standard output, for tests that read a file back
// with a system tool (pdftotext, pdfinfo).
#pragma once

#include <cstdio>
#include <string>

namespace testing_support {

inline std::string CommandOutput(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    ::pclose(pipe);
  }
  return out;
}

}  // namespace testing_support
